/*
 * Pins down the command line as a contract: which options are accepted, which combinations are
 * refused, and what the error text must contain. Each test passes an argument list straight to
 * ParseCommandLine, without starting a game, and reads the returned options only once the error is
 * known to be empty. Two tests go on to app functions that depend on the result: the version text
 * and the pause on lost focus.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "generated/Version.h"

TEST(CommandLine, AcceptsEveryOptionWithItsValue)
{
    const app::ParseResult r =
        app::ParseCommandLine({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/x",
                               "--edition", "ardune", "--log-events", "ev.jsonl", "--dev"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.edition, "ardune");
    EXPECT_EQ(r.options.logEvents, "ev.jsonl");
    EXPECT_TRUE(r.options.dev);
    EXPECT_FALSE(app::ParseCommandLine({}).options.dev) << "developer keys only when asked for";
    EXPECT_EQ(app::ParseCommandLine({"--level", "7"}).options.level, 7);
    // Level 0 is a real choice, distinct from no level at all, which is why the option is tested
    // with has_value() below.
    EXPECT_EQ(app::ParseCommandLine({"--level", "0"}).options.level, 0);
    EXPECT_FALSE(app::ParseCommandLine({}).options.level.has_value()) << "the saved level unless asked";
}

TEST(CommandLine, BadOptionsGetAnErrorNamingThem)
{
    struct Case
    {
        std::vector<std::string> args;
        // Text the error has to contain: the option at fault, or the rejected value in its quotes.
        const char* mustName;
    };
    // Numbers must be plain digits in range: a space, a plus sign or "-0" is refused, and
    // 2147483648 is one more than a 32-bit int holds. An option is not taken as another's value,
    // so "--data-dir --headless" counts as a missing folder. A headless run needs a frame count,
    // and a replay refuses the seed, edition, data folder and level options.
    const Case cases[] = {
        {{"--fast"}, "--fast"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "\"ten\""},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "x1"}, "--seed"},
        {{"--edition", "gold"}, "\"gold\""},
        {{"--data-dir", "--headless"}, "--data-dir"},
        {{"--headless"}, "--frames"},
        {{"--headless", "--frames", "2", "--screenshot", "a.png"}, "--screenshot"},
        {{"--frames", " 5"}, "\" 5\""},
        {{"--frames", "+5"}, "\"+5\""},
        {{"--frames", "5 "}, "\"5 \""},
        {{"--seed", "-0"}, "\"-0\""},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--data-dir", ""}, "empty"},
        {{"--record"}, "--record"},
        {{"--replay", ""}, "--replay"},
        {{"--replay", "a", "--seed", "1"}, "--seed"},
        {{"--replay", "a", "--edition", "ardune"}, "--edition"},
        {{"--replay", "a", "--data-dir", "d"}, "--data-dir"},
        {{"--replay", "a", "--level", "3"}, "--level"},
        {{"--level"}, "--level"},
        {{"--level", "-1"}, "\"-1\""},
        {{"--level", "two"}, "\"two\""},
        {{"--level", "2147483648"}, "\"2147483648\""},
    };
    for (const Case& c : cases)
    {
        // Names only the first argument, so several cases share a trace; the printed error tells
        // them apart.
        SCOPED_TRACE(c.args.front());
        const app::ParseResult r = app::ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mustName), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(CommandLine, VersionIsTheCaptionsVersion)
{
    // Headless without a frame count is an error by itself, so an empty error here proves that the
    // check was skipped.
    const app::ParseResult r = app::ParseCommandLine({"--version", "--headless"});
    ASSERT_EQ(r.error, "") << "--version stops before the other options are checked";
    EXPECT_TRUE(r.options.version);
    EXPECT_EQ(app::VersionText(), std::string("VELKORIS ") + VELKORIS_VERSION + "\n");
}

TEST(CommandLine, RecordReplayAndStandardOutput)
{
    // The same headless run without --replay would be refused for lack of --frames. The lone "-"
    // must pass as a value although it begins like an option.
    app::ParseResult r = app::ParseCommandLine({"--headless", "--replay", "run.jsonl", "--log-events", "-"});
    ASSERT_EQ(r.error, "") << "a replay brings its own length";
    EXPECT_EQ(r.options.replay, "run.jsonl");
    EXPECT_EQ(r.options.logEvents, "-");
    r = app::ParseCommandLine({"--headless", "--frames", "9", "--record", "run.jsonl"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.record, "run.jsonl");
}

TEST(CommandLine, OnlyAnOpenEndedWindowRunPausesWhenItLosesTheFocus)
{
    struct Case
    {
        std::vector<std::string> args;
        bool pauses;
    };
    // A frame count or a replay fixes the run's length, and such a run must not stop on lost
    // focus. The bot alone does not: --autoplay still pauses until --frames is added.
    const Case cases[] = {
        {{}, true},
        {{"--frames", "300", "--screenshot", "a.png"}, false},
        {{"--replay", "run.jsonl"}, false},
        {{"--autoplay"}, true},
        {{"--autoplay", "--frames", "2000"}, false},
    };
    for (const Case& c : cases)
    {
        const app::ParseResult r = app::ParseCommandLine(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(app::PausesOnFocusLoss(r.options), c.pauses) << ::testing::PrintToString(c.args);
    }
}
