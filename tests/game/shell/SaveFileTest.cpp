/*
 * Pins down the bytes of the save format and the saving and loading built on it. ExpectedFile puts
 * a file together by hand; the DataSerializer tests compare Serialize with it, read it back,
 * reorder its members and damage it at computed offsets. Deserialize answers with either a Data or
 * a text saying what is wrong, so the tests ask which one it holds before they take the Data out.
 * The SaveFile tests go through SA::Hide and the static Values, which outlive a save and have to
 * be reset before a load can prove anything.
 */
#include "ShellFixture.h"

#include <climits>
#include <string>
#include <variant>

#include "game/shell/DataSerializer.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

using StandardAssets::Data;
using StandardAssets::DataSerializer;
using StandardAssets::SA;
using StandardAssets::Values;

namespace {

// The layout written out field by field, independent of the writer.
std::vector<uint8_t> ExpectedFile(const Data& d)
{
    std::vector<uint8_t> b;
    // Lowest byte first: 1 becomes 01 00 00 00 and -1 becomes four bytes of FF. The cast to
    // unsigned makes the shift work on the plain bit pattern.
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    // The length goes into a single byte, which is enough for the strings here; the longest is the
    // library name with 63.
    auto str = [&](const std::string& s) {
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    b.push_back(0x00);
    i32(1);
    i32(-1);
    i32(1);
    i32(0);
    b.push_back(0x0C);
    i32(2);
    str("Velkoris, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.push_back(0x05);
    i32(1);
    str("StandardAssets.Data");
    i32(5);
    for (const char* m : {"privacyPolicyAccepted", "currentLevel", "soundOn", "hapticOn", "firstStart"})
        str(m);
    for (int i = 0; i < 5; ++i)
        b.push_back(0x00);
    // One type code for each member, in the order of the names above, so the 8 in second place
    // belongs to currentLevel.
    for (uint8_t t : {1, 8, 1, 1, 1})
        b.push_back(t);
    // Repeats the id given to the library record above, which ties the class to that library.
    i32(2);
    b.push_back(d.privacyPolicyAccepted);
    i32(d.currentLevel);
    b.push_back(d.soundOn);
    b.push_back(d.hapticOn);
    b.push_back(d.firstStart);
    b.push_back(0x0B);
    return b;
}

// Comes to 192, the byte of privacyPolicyAccepted; the four bytes of currentLevel follow at 193 to
// 196.
constexpr size_t valueOffset = 23 + 63 + 106; // B + 106 with a library name of 63 bytes

} // namespace

TEST(DataSerializer, WritesTheLayoutByteForByteAndReadsItBack)
{
    // The levels cover zero, a negative number and both ends of the range. 1000000 is stored as 40
    // 42 0F 00, four different bytes, so a wrong byte order would show.
    const Data cases[] = {
        {false, 0, true, true, true},          {true, 3, false, true, false},
        {false, -1, false, false, false},      {true, INT32_MAX, true, false, true},
        {false, INT32_MIN, true, true, false}, {true, 1000000, false, true, true},
    };
    for (const Data& d : cases)
    {
        SCOPED_TRACE("level " + std::to_string(d.currentLevel));
        const std::vector<uint8_t> bytes = DataSerializer::Serialize(d);
        EXPECT_EQ(bytes, ExpectedFile(d));
        // The whole file is 201 bytes with a library name of 63, which leaves 138 for everything
        // else.
        EXPECT_EQ(bytes.size(), 138u + DataSerializer::LibraryName().size());
        auto back = DataSerializer::Deserialize(bytes);
        ASSERT_TRUE(std::holds_alternative<Data>(back)) << std::get<std::string>(back);
        EXPECT_EQ(std::get<Data>(back), d);
    }
}

TEST(DataSerializer, ReadsMembersByNameNotByPlace)
{
    // The same record with its members in another order: a reader at fixed offsets would swap them.
    std::vector<uint8_t> b = ExpectedFile({});
    // Keeps the first 86 bytes, the stream header and the library record, and writes the class
    // record anew behind them.
    std::vector<uint8_t> head(b.begin(), b.begin() + 23 + 63);
    auto str = [&](const std::string& s) {
        head.push_back(static_cast<uint8_t>(s.size()));
        head.insert(head.end(), s.begin(), s.end());
    };
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            head.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    head.push_back(0x05);
    i32(1);
    str("StandardAssets.Data");
    i32(5);
    for (const char* m : {"firstStart", "hapticOn", "soundOn", "currentLevel", "privacyPolicyAccepted"})
        str(m);
    for (int i = 0; i < 5; ++i)
        head.push_back(0x00);
    // The type codes move with the names: currentLevel is now fourth, and so is its 8.
    for (uint8_t t : {1, 1, 1, 8, 1})
        head.push_back(t);
    i32(2);
    head.push_back(0); // firstStart
    head.push_back(1); // hapticOn
    head.push_back(0); // soundOn
    i32(7);            // currentLevel
    head.push_back(1); // privacyPolicyAccepted
    head.push_back(0x0B);
    auto got = DataSerializer::Deserialize(head);
    ASSERT_TRUE(std::holds_alternative<Data>(got)) << std::get<std::string>(got);
    // A reader at fixed offsets would take the bytes 01 00 07 00 for the level and get 458753
    // instead of 7.
    EXPECT_EQ(std::get<Data>(got), (Data{true, 7, false, true, false}));
}

TEST(DataSerializer, RejectsWhatItCannotDecode)
{
    const std::vector<uint8_t> good = ExpectedFile({false, 4, true, true, false});
    struct Damage
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"zero bytes", {}});
    // The cuts fall after the stream header (17), inside the library name (60), before the first
    // value (192), after two of the level's four bytes (195) and just before the closing byte
    // (200).
    for (size_t cut : {size_t{1}, size_t{17}, size_t{60}, valueOffset, valueOffset + 3, good.size() - 1})
        cases.push_back(
            {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))});
    std::vector<uint8_t> wrongRecord = good;
    wrongRecord[23 + 63] = 0x07; // an array record where the class should be
    cases.push_back({"wrong record", wrongRecord});
    std::vector<uint8_t> notAStream = good;
    notAStream[0] = 0x0C;
    cases.push_back({"no stream header", notAStream});
    std::vector<uint8_t> foreign = good;
    foreign[23 + 63 + 6 + 15] = 'X'; // StandardAssets.Xata
    cases.push_back({"another class", foreign});
    std::vector<uint8_t> wrongType = good;
    // The type codes start 97 bytes into the class record, and the 1 added picks the second
    // member.
    wrongType[23 + 63 + 97 + 1] = 0x01; // currentLevel declared Boolean
    cases.push_back({"member of another type", wrongType});
    std::vector<uint8_t> badBool = good;
    badBool[valueOffset] = 0x02;
    cases.push_back({"boolean byte 2", badBool});
    cases.push_back({"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}});

    for (const Damage& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.bytes.size()) + " bytes");
        EXPECT_TRUE(std::holds_alternative<std::string>(DataSerializer::Deserialize(c.bytes)));
    }
}

// Adds nothing to ShellFixture; it gives the tests below their suite name.
class SaveFile : public ShellFixture
{
};

TEST_F(SaveFile, SaveWritesValuesAndLoadRestoresThem)
{
    // Except for hapticOn, these differ from the start values listed in
    // NoFileLeavesValuesAsTheyAre, so after the reset only the file can bring them back.
    Values::privacyPolicyAccepted = true;
    Values::currentLevel = 12;
    Values::soundOn = false;
    Values::hapticOn = true;
    Values::firstStart = false;
    SA::Hide::Save();
    const std::vector<uint8_t> first = SaveBytes();
    SA::Hide::Save();
    EXPECT_EQ(SaveBytes(), first); // saving twice gives the same file
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), "data.dat") << "no temporary file is left";

    // Stands for a new run of the game. Without it the checks below would pass on values still in
    // memory.
    StandardAssets::ResetProcessStatics();
    SA::Hide::Load();
    EXPECT_TRUE(Values::privacyPolicyAccepted);
    EXPECT_EQ(Values::currentLevel, 12);
    EXPECT_FALSE(Values::soundOn);
    EXPECT_TRUE(Values::hapticOn);
    EXPECT_FALSE(Values::firstStart);
}

TEST_F(SaveFile, NoFileLeavesValuesAsTheyAre)
{
    SA::Hide::Load();
    EXPECT_FALSE(Values::privacyPolicyAccepted);
    EXPECT_EQ(Values::currentLevel, 0);
    EXPECT_TRUE(Values::soundOn);
    EXPECT_TRUE(Values::hapticOn);
    EXPECT_TRUE(Values::firstStart);
    // A missing file is the normal first start, not damage, so it gives no warning.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SaveFile, DamagedFileLeavesValuesAndWarnsOnce)
{
    std::vector<uint8_t> cut = DataSerializer::Serialize({true, 9, false, false, false});
    // Leaves 197 of 201 bytes, so the file ends right after the level. The accepted policy and
    // level 9 are still whole in it, yet neither may reach Values: a file is taken completely or
    // not at all.
    cut.resize(cut.size() - 4);
    WriteSave(cut);
    SA::Hide::Load();
    EXPECT_FALSE(Values::privacyPolicyAccepted);
    EXPECT_EQ(Values::currentLevel, 0);
    EXPECT_TRUE(Values::soundOn);
    EXPECT_EQ(Warnings(), 1);
}
