/*
 * Turns the program's arguments into an Options value or one line of error text, and builds the
 * texts for --help and --version. ParseCommandLine walks the arguments once from left to right and
 * checks each value as it takes it; rules about combinations come after the loop, so they don't
 * depend on the order the options were given in. The first fault ends the parse. Nothing is
 * printed or opened here: the caller acts on the result and has to look at the error first,
 * because a failed parse also returns the options filled in so far.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "game/shell/Values.h"
#include "generated/Version.h"

namespace app {
namespace {
// Writes `out` only on success. "007" gives 7, while "-5", "+5", "1e3" and the empty string are
// refused.
bool ParseInteger(const std::string& text, int64_t min, int64_t& out)
{
    // Digits only: strtoll alone would also take leading blanks and a sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoll reports overflow through errno and doesn't clear it on success, so an old value left
    // there would refuse a good number. With it cleared, 9223372036854775807 passes and
    // 9223372036854775808 is refused.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min)
        return false;
    out = v;
    return true;
}

bool KnownEdition(const std::string& name)
{
    // The match is exact, including case. The help text and the --edition message below repeat
    // these names, so a new edition has to be added in all three places.
    return name == "tavrol" || name == "quimsel" || name == "ardune" || name == "pelsker";
}
} // namespace

std::string VersionText()
{
    return std::string("VELKORIS ") + VELKORIS_VERSION + "\n";
}

std::string HelpText()
{
    return "Usage: velkoris [options]\n"
           "VELKORIS: draw your road with a finger, then race along it.\n"
           "\n"
           "Options:\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "  --headless           run without a window (needs --frames)\n"
           "  --frames N           run N frames, then exit\n"
           "  --seed N             seed of the random numbers (default 1)\n"
           "  --data-dir DIR       folder of the save file data.dat\n"
           "  --edition NAME       preview an edition: tavrol, quimsel, ardune or pelsker\n"
           "  --level N            start at level index N (0 is the first level), then save as usual\n"
           "  --screenshot FILE    after the last frame, write it to FILE (PNG; window only; frames of 1/60 s)\n"
           "  --log-events FILE    write one JSON line per game event to FILE (- for standard output)\n"
           "  --record FILE        write each frame's input and frame time to FILE\n"
           "  --replay FILE        play a recording back (its seed, edition, level and save file)\n"
           "  --gallery            show the interface kit's gallery\n"
           "  --dev                developer keys: F G H J X Y T U (listed in the log)\n"
           "  --autoplay           a bot plays every level through the pointer, as a player would\n"
           "  --render-scale S     draw the 3D scene at S (0.5 to 1) of the window's pixels (default: by frame time)\n"
           "  --check-courses [DIR] check the course files (default: the game's own) and exit\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args)
{
    ParseResult r;
    Options& o = r.options;
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };
    // The default seed, 1, is also a value the user can give, so o.seed alone can't tell whether
    // --seed was used. The --replay check needs to know.
    bool seedGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop doesn't read it again as an
        // option. When there is none, or it begins with "--", it returns false and leaves `out`
        // empty, and the messages below then drop their `, not "..."` part. A single "-" passes,
        // which --log-events relies on for standard output.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--gallery")
            o.gallery = true;
        else if (a == "--check-courses")
        {
            o.checkCourses = true;
            // The folder is optional: in "--check-courses --dev" the second argument is left for
            // the loop and the folder stays empty.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.checkCoursesDir = args[++i];
        }
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--frames")
        {
            int64_t n = 0;
            // value() must run first, since it fills `v` for ParseInteger. Zero is refused because
            // Options uses 0 for a run without a frame limit.
            if (!value(v) || !ParseInteger(v, 1, n))
                return fail("--frames needs a whole number of at least 1" +
                            (v.empty() ? "" : ", not \"" + v + "\""));
            o.frames = n;
        }
        else if (a == "--seed")
        {
            int64_t n = 0;
            if (!value(v) || !ParseInteger(v, 0, n))
                return fail("--seed needs a whole number of at least 0" +
                            (v.empty() ? "" : ", not \"" + v + "\""));
            o.seed = static_cast<uint64_t>(n);
            seedGiven = true;
        }
        else if (a == "--render-scale")
        {
            char* end = nullptr;
            const float scale = value(v) ? std::strtof(v.c_str(), &end) : 0.0f;
            // The whole text must be used up, so "0.75x" fails. The range test is negated so that
            // "nan", which strtof accepts, fails too: every comparison with it is false.
            if (v.empty() || end != v.c_str() + v.size() || !(scale >= 0.5f && scale <= 1.0f))
                return fail("--render-scale needs a number from 0.5 to 1" + (v.empty() ? "" : ", not \"" + v + "\""));
            o.renderScale = scale;
        }
        else if (a == "--data-dir")
        {
            if (!value(v))
                return fail("--data-dir needs a folder");
            // An empty dataDir means the platform's folder, so an empty name would otherwise act
            // as if the option had not been given.
            if (v.empty())
                return fail("--data-dir needs a folder, not an empty name");
            o.dataDir = v;
        }
        else if (a == "--edition")
        {
            if (!value(v) || !KnownEdition(v))
                return fail("--edition needs one of tavrol, quimsel, ardune, pelsker" +
                            (v.empty() ? "" : ", not \"" + v + "\""));
            o.edition = v;
        }
        else if (a == "--level")
        {
            // ReadHeaderLine in app/InputRecord.cpp uses the same upper limit, so a level accepted
            // here can also be read back from a recording.
            int64_t n = 0;
            // The top is the last level whose win can still be counted and saved.
            if (!value(v) || !ParseInteger(v, 0, n) || n > StandardAssets::Values::maxStartLevel)
                return fail("--level needs a level index from 0 to " +
                            std::to_string(StandardAssets::Values::maxStartLevel) +
                            (v.empty() ? "" : ", not \"" + v + "\""));
            o.level = static_cast<int32_t>(n);
        }
        else if (a == "--screenshot")
        {
            if (!value(v))
                return fail("--screenshot needs a file name");
            o.screenshot = v;
        }
        else if (a == "--log-events")
        {
            if (!value(v))
                return fail("--log-events needs a file name");
            o.logEvents = v;
        }
        else if (a == "--record" || a == "--replay")
        {
            if (!value(v) || v.empty())
                return fail(a + " needs a file name");
            (a == "--record" ? o.record : o.replay) = v;
        }
        else
            return fail("unknown option \"" + a + "\" (see --help)");
    }
    // These two win over the combination rules below: "--help --headless" is fine without
    // --frames. A bad value still fails earlier, in the loop.
    if (o.help || o.version)
        return r;
    if (!o.replay.empty())
    {
        // The recording decides these; a different value would not reproduce the run.
        const std::pair<bool, const char*> taken[] = {{seedGiven, "--seed"},
                                                      {!o.edition.empty(), "--edition"},
                                                      {!o.dataDir.empty(), "--data-dir"},
                                                      {o.level.has_value(), "--level"},
                                                      {o.autoplay, "--autoplay"}};
        // The first match in the table's order is named: with both --edition and --seed given, the
        // message is about --seed.
        for (const auto& [given, name] : taken)
            if (given)
                return fail(std::string(name) + " cannot go with --replay: the recording brings its own");
    }
    if (o.headless && o.frames == 0 && o.replay.empty())
        return fail("--headless needs --frames N (or --replay FILE)");
    if (o.headless && !o.screenshot.empty())
        return fail("--screenshot needs the window; drop --headless");
    // --replay doesn't lift this rule as it does the one for --headless: a screenshot during a
    // replay still needs --frames.
    if (!o.screenshot.empty() && o.frames == 0)
        return fail("--screenshot needs --frames N");
    return r;
}

} // namespace app
