#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/Display.h"
#include "support/TempDir.h"

// The game as a player or a script runs it: the executable, its exit code, its output.
namespace gamerun {

struct Outcome
{
    int code = -1;
    std::string err; // standard error
    std::string out; // standard output
};

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Whether a window run that failed found no window to give here, so its test skips: a build without the
/// window back end, or no display named at all. With a display named, a window that does not open is a
/// failure of the run like any other.
inline bool NoWindowHere(const Outcome& o)
{
    return o.code != 0 && (o.err.find("no window back end") != std::string::npos ||
                           (!testsupport::DisplayNamed() &&
                            o.err.find("cannot start the video system") != std::string::npos));
}

/// A fresh folder per test and the executable run in it; `window` false runs it with no display at all.
class GameRun : public ::testing::Test
{
protected:
    testsupport::TempDir dir;

    std::string File(const std::string& name) const { return (dir.Path() / name).string(); }

    Outcome Run(const std::vector<std::string>& args, bool window = false) const
    {
        std::string command = Quote(VELKORIS_EXE);
        for (const std::string& a : args)
            command += " " + Quote(a);
        if (!window)
            command = "env -u DISPLAY SDL_VIDEODRIVER=dummy " + command;
        command += " >" + Quote(File("stdout")) + " 2>" + Quote(File("stderr")) + " </dev/null";
        const int status = std::system(command.c_str());
        Outcome o;
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.err = ReadText(File("stderr"));
        o.out = ReadText(File("stdout"));
        return o;
    }
};

} // namespace gamerun
