/*
 * Routes failed assertions to a replaceable handler, or prints and aborts when none is set.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
AssertHandler& Handler()
{
    static AssertHandler handler;
    return handler;
}
} // namespace

void SetAssertHandler(AssertHandler handler)
{
    Handler() = std::move(handler);
}

void AssertFailed(const char* condition, const std::string& message, const char* file, int line)
{
    if (Handler())
    {
        Handler()(condition, message, file, line);
        // A handler that returns lets the caller run on past its failed check; one that throws
        // stops it.
        return;
    }
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message.c_str());
    std::abort();
}

} // namespace engine
