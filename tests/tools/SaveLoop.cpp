// The kill test's subject: the game's own load and save, run as start-up does and then again and again
// until the test kills the process.
//
//   velkoris_save_loop DIR
//
// Loads DIR/data.dat as start-up does and prints "start L" (L the level it read, 0 without a file) or
// "damaged <warning>" when the load had to warn; then saves levels L+1, L+2, ... and prints "saved N"
// after each save has returned. Every line is written with one write(), so a kill never leaves half a
// line.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/headless/HeadlessEngine.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

namespace {
void Say(const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(1, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(3); // the test went away
}

// The first warning or error logged, if any.
const engine::LogRecord* Complaint(const engine::HeadlessEngine& headless)
{
    for (const engine::LogRecord& r : headless.LogLines())
        if (r.level != engine::LogLevel::Debug)
            return &r;
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: velkoris_save_loop DIR\n");
        return 2;
    }
    using StandardAssets::SA;
    using StandardAssets::Values;
    engine::HeadlessEngine headless;
    headless.Services().dataPath = argv[1];
    SA::Hide::Load();
    if (const engine::LogRecord* r = Complaint(headless))
    {
        Say("damaged " + r->text);
        return 1;
    }
    Say("start " + std::to_string(Values::currentLevel));
    for (;;)
    {
        Values::currentLevel += 1;
        SA::Hide::Save();
        if (const engine::LogRecord* r = Complaint(headless))
        {
            Say("failed " + r->text);
            return 1;
        }
        Say("saved " + std::to_string(Values::currentLevel));
    }
}
