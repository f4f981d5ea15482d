#include "game/shell/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace StandardAssets {

namespace {
int SystemOpen(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

std::string Reason(int error)
{
    return std::strerror(error);
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Writes all of `bytes`, going on after short writes and interruptions.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, int& error)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = SaveFile::io.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

const SaveFile::Io SaveFile::systemIo = {SystemOpen, ::read, ::write, ::fsync, ::close, ::rename};

SaveFile::ReadResult SaveFile::Read(const std::string& path)
{
    ReadResult result;
    // stat follows a link, so a link to a real save file is read and a link to /dev/zero is not.
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        if (errno == ENOENT)
            return result; // Missing
        result.status = Status::Unreadable;
        result.problem = "cannot be read: " + Reason(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode))
    {
        result.status = Status::NotAFile;
        result.problem = std::string("is ") + KindOf(info.st_mode) + ", not a save file";
        return result;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
    {
        result.status = Status::TooLarge;
        result.problem = "is " + std::to_string(info.st_size) + " bytes, too large for a save file";
        return result;
    }

    // O_NONBLOCK: if something swapped a FIFO in since the stat, the open does not wait for a writer.
    const int fd = io.open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
    {
        result.status = Status::Unreadable;
        result.problem = "cannot be read: " + Reason(errno);
        return result;
    }
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
    {
        io.close(fd);
        result.status = Status::NotAFile;
        result.problem = "is not a regular file, not a save file";
        return result;
    }
    // One byte more than allowed tells a file that grew since the stat from one of the largest size.
    std::vector<uint8_t> bytes(maxBytes + 1);
    size_t got = 0;
    while (got < bytes.size())
    {
        const ssize_t n = io.read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            const int error = errno;
            io.close(fd);
            result.status = Status::Unreadable;
            result.problem = "cannot be read: " + Reason(error);
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    io.close(fd);
    if (got > maxBytes)
    {
        result.status = Status::TooLarge;
        result.problem = "is over " + std::to_string(maxBytes) + " bytes, too large for a save file";
        return result;
    }
    bytes.resize(got);
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool SaveFile::Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    const std::string temporary = path + ".tmp";
    auto fail = [&](const std::string& what, int code) {
        if (error)
            *error = what + ": " + Reason(code);
        ::unlink(temporary.c_str());
        return false;
    };

    // Whatever a crash left under the temporary name goes first; O_EXCL then makes a fresh regular file
    // (never writing into a pipe or a device that stands there).
    ::unlink(temporary.c_str());
    const int fd = io.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return fail("cannot create " + temporary, errno);
    int code = 0;
    if (!WriteAll(fd, bytes, code))
    {
        io.close(fd);
        return fail("cannot write " + temporary, code);
    }
    // The data must be on the disk before the rename makes it the save file, or a power loss right after
    // could leave an empty file under the real name.
    if (io.fsync(fd) != 0)
    {
        code = errno;
        io.close(fd);
        return fail("cannot flush " + temporary, code);
    }
    if (io.close(fd) != 0)
        return fail("cannot close " + temporary, errno);
    if (io.rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + path, errno);

    // The rename itself lives in the folder: flush that too. A folder that cannot be opened or flushed
    // (some file systems refuse) still holds a complete file, so this is not a failure.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int dir = io.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0)
    {
        io.fsync(dir);
        io.close(dir);
    }
    return true;
}

} // namespace StandardAssets
