// Test main for every suite: engine asserts throw (so misuse can be tested), and the log stays quiet
// (tests read it through LogCapture) unless VELKORIS_TEST_LOG is set.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    engine::SetAssertHandler(
        [](const char* condition, const std::string& message, const char* file, int line) {
            throw engine::AssertionFailed(std::string(file) + ":" + std::to_string(line) + ": " + condition +
                                          ": " + message);
        });
    if (std::getenv("VELKORIS_TEST_LOG"))
        engine::Log::SetEcho(engine::LogLevel::Debug);
    else
        engine::Log::SetEchoOff();
    return RUN_ALL_TESTS();
}
