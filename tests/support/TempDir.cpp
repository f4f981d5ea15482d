#include "support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    // A fresh name from mkdtemp: test programs side by side never share a folder, even under node, where
    // every process has the same process id.
    std::string name = (std::filesystem::temp_directory_path() / "velkoris-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + name + ": " + std::strerror(errno));
    path = name;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace testsupport
