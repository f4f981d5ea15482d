#include "GameRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// On a machine without a sound card the game says so in one line and goes on silently; the sound
// libraries' own complaints on the way stay out of the player's terminal. The sound card is taken away
// by pointing OpenAL Soft's ALSA back end at a device that does not exist.

using gamerun::GameRun;
using gamerun::Outcome;

namespace {

class QuietStart : public GameRun
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (./test.sh starts a virtual one)";
        const std::string conf = File("alsoft.conf");
        std::ofstream(conf) << "[general]\ndrivers = alsa\n[alsa]\ndevice = velkoris_no_such_card\n";
        Keep("ALSOFT_CONF", conf.c_str());
        Keep("ALSOFT_DRIVERS", "alsa");
        Keep("ALSOFT_LOGLEVEL", nullptr); // what a player has: nothing set
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved)
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    // Sets (or, with nullptr, unsets) a variable for the game's run and puts it back afterwards.
    void Keep(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved.emplace_back(name, std::make_pair(old != nullptr, old ? std::string(old) : std::string()));
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};

TEST_F(QuietStart, WithoutASoundCardOneLineSaysSoAndNothingElseAboutSound)
{
    const Outcome o = Run({"--frames", "5", "--data-dir", File("d")}, true);
    if (gamerun::NoWindowHere(o))
        GTEST_SKIP() << o.err; // a build without the window (the sanitizer build)
    EXPECT_EQ(o.code, 0) << o.err;
    std::istringstream lines(o.err);
    int said = 0;
    for (std::string line; std::getline(lines, line);)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos);
        EXPECT_EQ(line.find("AL lib"), std::string::npos);
        said += line.find("no audio output device") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(said, 1) << o.err;
}

} // namespace
