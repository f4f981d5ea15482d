/*
 * Turns the arguments into options, answers errors, help and version itself, and otherwise exits
 * with app::Run's result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    // Checked first, so a parse error wins over help and version.
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "velkoris: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help)
    {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version)
    {
        std::fputs(app::VersionText().c_str(), stdout);
        return 0;
    }
    return app::Run(parsed.options);
}
