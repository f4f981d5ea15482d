#include "support/TempDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    // mkdtemp alone is not enough under node: the browser build's C library draws its names from the
    // clock and a stack address, both the same in test programs started side by side, so two of them
    // can meet on every one of its tries. A random part of our own in front keeps them apart.
    std::random_device entropy;
    std::string name;
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        char random[17];
        std::snprintf(random, sizeof random, "%08x%08x", entropy(), entropy());
        name = (std::filesystem::temp_directory_path() / ("velkoris-test-" + std::string(random) + "-XXXXXX"))
                   .string();
        if (::mkdtemp(name.data()) != nullptr)
        {
            path = name;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw std::runtime_error("cannot make a temporary folder " + name + ": " + std::strerror(errno));
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace testsupport
