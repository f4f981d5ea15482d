#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

/// Called when an ENGINE_ASSERT fails. The default prints the message and aborts; tests install one
/// that throws AssertionFailed so misuse can be tested.
using AssertHandler =
    std::function<void(const char* condition, const std::string& message, const char* file, int line)>;

void SetAssertHandler(AssertHandler handler); ///< an empty handler restores the default
void AssertFailed(const char* condition, const std::string& message, const char* file, int line);

/// Thrown by the test assert handler.
struct AssertionFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace engine

/// Programmer error: a broken precondition of the engine's own API, never bad outside input.
#define ENGINE_ASSERT(cond, message)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (!(cond))                                                                                         \
            ::engine::AssertFailed(#cond, (message), __FILE__, __LINE__);                                    \
    } while (false)
