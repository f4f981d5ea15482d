#include "ShellFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "game/shell/DataSerializer.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/shell/Values.h"

using StandardAssets::Data;
using StandardAssets::DataSerializer;
using StandardAssets::Initialize;
using StandardAssets::LoadScript;
using StandardAssets::SA;
using StandardAssets::SaveFile;
using StandardAssets::Values;

namespace {

// Puts the real system calls back, whatever a test swapped in.
struct IoGuard
{
    ~IoGuard() { SaveFile::io = SaveFile::systemIo; }
};

// Offsets in a file written by this build (library name of 63 bytes): B is the class record.
constexpr size_t B = 23 + 63;

bool Printable(const std::string& text)
{
    for (const char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

// Files beside data.dat that a save left behind (temporary files), by name.
std::string Leftovers(const std::filesystem::path& folder)
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("data.dat.", 0) == 0)
            names += entry.path().filename().string() + " ";
    return names;
}

std::vector<uint8_t> Flip(std::vector<uint8_t> bytes, size_t at, uint8_t mask = 0x80)
{
    bytes[at] ^= mask;
    return bytes;
}

} // namespace

// Whatever stands at data.dat, start-up finishes, the loading screen can go on, the player starts from
// fresh values (or the file's, when it still decodes), and the log says once what was wrong, in
// printable text. A damaged file is then replaced by a good one; one that could not be read at all, or
// that the game cannot replace (a folder, a pipe), is left exactly as it was.
class SaveFileDamage : public ShellFixture
{
protected:
    enum class Then
    {
        Read,     // decoded: its values are taken, it is rewritten
        Replaced, // refused with one warning, fresh values, a good file written over it
        Kept,     // refused with one warning, fresh values, left as it was, nothing saved this run
    };
    struct Case
    {
        std::string what;
        std::function<void()> make; // puts the thing at data.dat
        Then then;
        const char* warningNames = ""; // part of the warning
        int32_t level = 0;             // Values::currentLevel afterwards
    };

    void Bytes(const std::vector<uint8_t>& bytes) { WriteSave(bytes); }

    void Start(const Case& c)
    {
        headless.reset();
        StandardAssets::ResetProcessStatics();
        std::filesystem::remove_all(SaveFile());
        headless = std::make_unique<engine::HeadlessEngine>();
        Services().dataPath = dir.String();
        Engine().scenes.Register(0, "Start",
                                 [](engine::Scene& s) { s.Create("Initialize").Add<Initialize>(); });
        c.make();
        headless->LoadScene(0);
        headless->RunFrames(2);
    }

    void Check(const Case& c, const std::vector<uint8_t>& before)
    {
        EXPECT_EQ(LoadScript::maxOperation, 0) << "start-up finished";
        EXPECT_EQ(Values::currentLevel, c.level);
        int warnings = 0;
        for (const engine::LogRecord& r : headless->LogLines())
        {
            EXPECT_TRUE(Printable(r.text)) << r.text;
            if (r.level != engine::LogLevel::Warning)
                continue;
            ++warnings;
            EXPECT_NE(r.text.find(c.warningNames), std::string::npos) << r.text;
        }
        EXPECT_EQ(warnings, c.then == Then::Read ? 0 : 1);
        EXPECT_EQ(Leftovers(dir.Path()), "");
        if (c.then == Then::Kept)
        {
            EXPECT_FALSE(std::filesystem::is_regular_file(SaveFile()) && SaveBytes() != before)
                << "a file that could not be read is not overwritten";
            SA::Hide::Save(); // later saves of this run leave it alone too, without a warning each
            EXPECT_FALSE(std::filesystem::is_regular_file(SaveFile()) && SaveBytes() != before);
            EXPECT_EQ(Warnings(), 1);
            return;
        }
        auto reread = DataSerializer::Deserialize(SaveBytes());
        ASSERT_TRUE(std::holds_alternative<Data>(reread)) << "replaced by a good file";
        EXPECT_EQ(std::get<Data>(reread).currentLevel, c.level);
    }
};

TEST_F(SaveFileDamage, EveryKindOfDamageFinishesStartUpAndLosesNothingThatWasReadable)
{
    IoGuard io;
    const std::vector<uint8_t> good = DataSerializer::Serialize({true, 6, false, true, false});
    ASSERT_EQ(good.size(), B + 115);

    std::vector<Case> cases;
    auto bytes = [this](std::vector<uint8_t> b) { return [this, b] { Bytes(b); }; };
    cases.push_back({"the good file", bytes(good), Then::Read, "", 6});
    cases.push_back({"empty", bytes({}), Then::Replaced, "empty file"});
    for (size_t cut = 1; cut < good.size(); ++cut)
        cases.push_back({"cut to " + std::to_string(cut) + " bytes",
                         bytes(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))),
                         Then::Replaced, "not a save file"});

    // A flipped bit in each region of the file.
    cases.push_back({"flip in the stream header", bytes(Flip(good, 0)), Then::Replaced, "not a serialised"});
    cases.push_back({"flip in the version", bytes(Flip(good, 9, 0x02)), Then::Replaced, "stream version"});
    cases.push_back(
        {"flip in the library record type", bytes(Flip(good, 17)), Then::Replaced, "record type"});
    cases.push_back(
        {"flip in the library name's length", bytes(Flip(good, 22)), Then::Replaced, "not a save"});
    cases.push_back({"flip in the library name: read, the name is not checked", bytes(Flip(good, 30)),
                     Then::Read, "", 6});
    cases.push_back(
        {"flip in the class name: shown escaped", bytes(Flip(good, B + 10)), Then::Replaced, "\\xe4"});
    cases.push_back({"control character in the class name: shown escaped", bytes(Flip(good, B + 10, 0x61)),
                     Then::Replaced, "\\x05"});
    cases.push_back({"flip in the member count", bytes(Flip(good, B + 28)), Then::Replaced, "member count"});
    cases.push_back({"flip in a member name", bytes(Flip(good, B + 55, 0x20)), Then::Replaced, "is missing"});
    cases.push_back({"flip in a binary type", bytes(Flip(good, B + 93)), Then::Replaced, "not a save file"});
    cases.push_back(
        {"flip in a primitive type", bytes(Flip(good, B + 98, 0x01)), Then::Replaced, "not a save"});
    cases.push_back({"flip in the class's library id", bytes(Flip(good, B + 102, 0x01)), Then::Replaced,
                     "unknown library id"});
    cases.push_back(
        {"flip in a boolean value", bytes(Flip(good, B + 106)), Then::Replaced, "boolean byte 129"});
    cases.push_back({"flip in the level: read as that level, the format has no checksum",
                     bytes(Flip(good, B + 107, 0x01)), Then::Read, "", 7});
    cases.push_back(
        {"flip in the message end", bytes(Flip(good, B + 114)), Then::Replaced, "record type 139"});

    cases.push_back({"garbage", bytes(std::vector<uint8_t>(300, 0xA7)), Then::Replaced, "not a save file"});
    std::vector<uint8_t> prefixAndGarbage(good.begin(), good.begin() + 120);
    prefixAndGarbage.insert(prefixAndGarbage.end(), 80, 0xFF);
    cases.push_back(
        {"valid prefix plus garbage", bytes(prefixAndGarbage), Then::Replaced, "not a save file"});
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end(), {'x', 0x00, 0x1B});
    cases.push_back(
        {"whole file plus trailing bytes: read up to the message end", bytes(trailing), Then::Read, "", 6});
    std::vector<uint8_t> oversized = good;
    oversized.resize(SaveFile::maxBytes + 1, 0x00);
    cases.push_back({"oversized", bytes(oversized), Then::Replaced, "too large"});

    cases.push_back(
        {"a folder", [this] { std::filesystem::create_directory(SaveFile()); }, Then::Kept, "is a folder"});
#ifndef __EMSCRIPTEN__ // node's file system bridge for the web build has no FIFOs
    cases.push_back(
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0644), 0); }, Then::Kept, "FIFO"});
#endif
    cases.push_back({"a link to /dev/zero",
                     [this] { std::filesystem::create_symlink("/dev/zero", SaveFile()); }, Then::Kept,
                     "a device"});
    // Tests run as root here, and root reads a mode-000 file: the failure is injected at the read.
    cases.push_back({"unreadable",
                     [this, good] {
                         Bytes(good);
                         SaveFile::io.read = [](int, void*, size_t) -> ssize_t {
                             errno = EACCES;
                             return -1;
                         };
                     },
                     Then::Kept, "cannot be read: Permission denied"});
    cases.push_back({"no read permission (refused at the open, as for a mode-000 file)",
                     [this, good] {
                         Bytes(good);
                         SaveFile::io.open = [](const char* path, int flags, mode_t mode) {
                             if ((flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY))
                             {
                                 errno = EACCES;
                                 return -1;
                             }
                             return ::open(path, flags, mode);
                         };
                     },
                     Then::Kept, "cannot be read: Permission denied"});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start(c);
        SaveFile::io = SaveFile::systemIo;
        const std::vector<uint8_t> before =
            std::filesystem::is_regular_file(SaveFile()) ? SaveBytes() : std::vector<uint8_t>{};
        Check(c, before);
        if (c.what.rfind("unreadable", 0) == 0 || c.what.rfind("no read permission", 0) == 0)
        {
            EXPECT_EQ(SaveBytes(), good);
        }
    }
}

TEST_F(SaveFileDamage, AFileWithoutReadPermissionIsKept)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a mode-000 file; the table above injects the failure instead";
    const std::vector<uint8_t> good = DataSerializer::Serialize({false, 11, true, true, false});
    WriteSave(good);
    std::filesystem::permissions(SaveFile(), std::filesystem::perms::none);
    SA::Hide::Load();
    SA::Hide::Save();
    std::filesystem::permissions(SaveFile(), std::filesystem::perms::owner_read);
    EXPECT_EQ(SaveBytes(), good);
    EXPECT_EQ(Values::currentLevel, 0);
    EXPECT_EQ(Warnings(), 1);
}

TEST(DataSerializer, RefusesAMemberCountTheRestOfTheFileCannotHold)
{
    // Each member needs at least two bytes; 112 are left after the count. The largest count would make
    // a reader that believes it allocate tens of gigabytes for a 201-byte file.
    for (const int32_t count : {100, 57, INT32_MAX})
    {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes = DataSerializer::Serialize({});
        for (int i = 0; i < 4; ++i)
            bytes[B + 25 + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        auto got = DataSerializer::Deserialize(bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(got));
        EXPECT_NE(std::get<std::string>(got).find("member count " + std::to_string(count) + " does not fit"),
                  std::string::npos)
            << std::get<std::string>(got);
    }
}

// The save reaches the disk before it takes the real name, and the rename reaches it after.
TEST_F(SaveFileDamage, SaveSyncsTheFileBeforeTheRenameAndTheFolderAfter)
{
    IoGuard io;
    static std::vector<std::string>* calls = nullptr;
    static int failAt = -1; // the call (by count) that fails with ENOSPC
    std::vector<std::string> log;
    calls = &log;
    SaveFile::io.open = [](const char* path, int flags, mode_t mode) {
        const int fd = ::open(path, flags, mode);
        std::string name = std::filesystem::path(path).filename().string();
        if (name.rfind("data.dat.", 0) == 0 && name.size() > 13 && name.substr(name.size() - 4) == ".tmp")
            name = "data.dat.<this save>.tmp";
        calls->push_back("open " + name + ((flags & O_DIRECTORY) ? " (folder)" : ""));
        return fd;
    };
    SaveFile::io.write = [](int fd, const void* b, size_t n) -> ssize_t {
        calls->push_back("write");
        if (static_cast<int>(calls->size()) - 1 == failAt)
        {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, b, n);
    };
    SaveFile::io.fsync = [](int fd) {
        calls->push_back("fsync");
        if (static_cast<int>(calls->size()) - 1 == failAt)
        {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    SaveFile::io.close = [](int fd) {
        calls->push_back("close");
        return ::close(fd);
    };
    SaveFile::io.rename = [](const char* from, const char* to) {
        calls->push_back("rename");
        return ::rename(from, to);
    };

    Values::currentLevel = 4;
    SA::Hide::Save();
    const std::string folder = dir.Path().filename().string();
    EXPECT_EQ(log, (std::vector<std::string>{"open data.dat.<this save>.tmp", "write", "fsync", "close",
                                             "rename", "open " + folder + " (folder)", "fsync", "close"}));
    const std::vector<uint8_t> saved = SaveBytes();

    // A write or a sync that fails keeps the last good file and leaves no temporary file behind.
    for (int at : {1, 2})
    {
        SCOPED_TRACE(log[static_cast<size_t>(at)] + " fails");
        log.clear();
        failAt = at;
        Values::currentLevel = 5;
        SA::Hide::Save();
        EXPECT_EQ(SaveBytes(), saved);
        EXPECT_EQ(Leftovers(dir.Path()), "");
        EXPECT_EQ(std::find(log.begin(), log.end(), "rename"), log.end()) << "no rename after a failure";
    }
    failAt = -1;
    calls = nullptr;
}
