#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace StandardAssets {

/// The save file on disk: reading it safely whatever stands at its name, and replacing it so that a crash
/// or a power loss at any moment leaves either the old file or the new one.
class SaveFile final
{
public:
    SaveFile() = delete;

    /// A real save is under 200 bytes; anything larger is not one and is not read in.
    static constexpr size_t maxBytes = 64 * 1024;

    enum class Status
    {
        Missing,    ///< nothing of that name: the first run
        Read,       ///< a regular file of at most maxBytes, read whole into `bytes`
        TooLarge,   ///< a regular file over maxBytes; not read
        NotAFile,   ///< a folder, a FIFO, a device or a link to one; not opened
        Unreadable, ///< it is there but could not be read (permissions, an I/O error)
    };

    struct ReadResult
    {
        Status status = Status::Missing;
        std::vector<uint8_t> bytes; ///< with Status::Read
        std::string problem;        ///< what was wrong, for the log; empty with Missing and Read
    };

    /// Looks at what stands at `path` before opening it, then reads at most maxBytes + 1 bytes.
    static ReadResult Read(const std::string& path);

    /// Writes `bytes` to a temporary file beside `path` under a name of this process and this save alone
    /// (TemporaryName), created exclusively, flushes it to the disk, renames it over `path` and flushes
    /// the folder. On failure returns false with a message, removes the temporary file and leaves `path`
    /// as it was. Two processes saving at once each replace the file whole; a reader sees one or the
    /// other, never a missing or short file.
    static bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

    /// `path` + ".<process id>-<random>-<count>.tmp": unique to the process and to each save.
    static std::string TemporaryName(const std::string& path);

    /// One game per data folder: an advisory lock (flock) on the folder itself, held until the process
    /// ends or Unlock. Empty when this process holds it now (also when it did already); otherwise why
    /// this run must not save there: another game holds the folder, or it cannot be written. Once held,
    /// the temporary files of saves that were killed half-way (`saveName`.*.tmp) are removed.
    static std::string LockFolder(const std::string& folder, const std::string& saveName = "data.dat");
    static void UnlockFolder();

    /// Set by the load when the file there must not be replaced (a folder, a file it could not read): why
    /// saving is off for this run. Empty: saves go through.
    inline static std::string savingOff;

    /// The operating-system calls used, replaceable by tests to show the order of writes and syncs or to
    /// make a call fail. Each behaves as the POSIX call of the same name.
    struct Io
    {
        int (*open)(const char* path, int flags, mode_t mode);
        ssize_t (*read)(int fd, void* buffer, size_t size);
        ssize_t (*write)(int fd, const void* buffer, size_t size);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
    };
    static const Io systemIo;
    inline static Io io = systemIo;
};

} // namespace StandardAssets
