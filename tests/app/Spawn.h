#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The game started in the background, so that a test can run two at once or stop one with a signal.
namespace spawn {

struct Child
{
    pid_t pid = -1;

    /// Waits for the end; the wait status as waitpid gives it.
    int Wait() const
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        return status;
    }
};

/// Runs the game with `args`, standard output and error into the given files, without a display
/// unless `window`; `unset` names variables taken out of its environment, `set` "NAME=value" pairs put
/// in, and `cwd` (if not empty) is its working folder.
inline Child Start(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                   bool window = false, const std::vector<std::string>& unset = {},
                   const std::vector<std::string>& set = {}, const std::string& cwd = {})
{
    std::vector<std::string> argv = {VELKORIS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child;
    child.pid = ::fork();
    if (child.pid == 0)
    {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || in < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::dup2(in, 0) < 0)
            ::_exit(120);
        if (!window)
        {
            ::unsetenv("DISPLAY");
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        for (const std::string& name : unset)
            ::unsetenv(name.c_str());
        for (const std::string& pair : set)
        {
            const size_t eq = pair.find('=');
            ::setenv(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), 1);
        }
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(121);
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(122);
    }
    return child;
}

/// Polls `ready` every 10 ms for at most `seconds`; whether it came true.
inline bool Until(const std::function<bool()>& ready, double seconds = 60.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ready();
}

} // namespace spawn
