#include "game/shell/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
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

std::string SaveFile::TemporaryName(const std::string& path)
{
    // The process id alone is not enough: under node every process has the same one, and a process id
    // comes back after a crash. A random number drawn once per process (again in a forked child) and a
    // count per save make the name unique to this save.
    static pid_t keyOf = -1;
    static uint64_t processKey = 0;
    static uint64_t count = 0;
    const pid_t pid = ::getpid();
    if (pid != keyOf)
    {
        std::random_device device;
        processKey = (static_cast<uint64_t>(device()) << 32) ^ device();
        keyOf = pid;
        count = 0;
    }
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, ".%ld-%016llx-%llu.tmp", static_cast<long>(pid),
                  static_cast<unsigned long long>(processKey), static_cast<unsigned long long>(++count));
    return path + suffix;
}

bool SaveFile::Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    // O_EXCL makes a fresh regular file under a name no other process or save uses (never writing into
    // a pipe or a device that stands there, nor into another writer's file); a name that is taken all
    // the same is not removed, since it is not ours.
    std::string temporary = TemporaryName(path);
    int fd = io.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    for (int attempt = 0; fd < 0 && errno == EEXIST && attempt < 3; ++attempt)
    {
        temporary = TemporaryName(path);
        fd = io.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    }
    if (fd < 0)
    {
        if (error)
            *error = "cannot create " + temporary + ": " + Reason(errno);
        return false;
    }
    auto fail = [&](const std::string& what, int code) {
        if (error)
            *error = what + ": " + Reason(code);
        ::unlink(temporary.c_str());
        return false;
    };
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

namespace {
struct HeldFolder
{
    std::string folder;
    int fd = -1;
};
HeldFolder& Held()
{
    static HeldFolder held;
    return held;
}
} // namespace

std::string SaveFile::LockFolder(const std::string& folder, const std::string& saveName)
{
    HeldFolder& held = Held();
    if (held.fd >= 0 && held.folder == folder)
        return {};
    UnlockFolder();
    // The folder itself carries the lock: no lock file to leave behind, and it works in a folder that
    // can only be read as well.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return "the data folder " + folder + " cannot be opened: " + Reason(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return "another game is running on the data folder " + folder;
        return "the data folder " + folder + " cannot be locked: " + Reason(code);
    }
    if (::access(folder.c_str(), W_OK) != 0)
    {
        const int code = errno;
        ::close(fd);
        return "the data folder " + folder + " cannot be written: " + Reason(code);
    }
    held.folder = folder;
    held.fd = fd;
    // Saves killed half-way leave their temporary files; with the folder held no other game is writing
    // one now, so every one left is stale.
    std::error_code ec;
    const std::string prefix = saveName + ".";
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (name.size() > prefix.size() + 4 && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0 &&
            it->symlink_status(kindError).type() == std::filesystem::file_type::regular)
            ::unlink(it->path().c_str());
    }
    return {};
}

void SaveFile::UnlockFolder()
{
    HeldFolder& held = Held();
    if (held.fd >= 0)
        ::close(held.fd); // closing drops the lock
    held = {};
}

} // namespace StandardAssets
