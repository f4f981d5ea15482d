#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// A fresh empty folder under the system's temp folder, removed with everything in it at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string String() const { return path.string(); }

private:
    std::filesystem::path path;
};

} // namespace testsupport
