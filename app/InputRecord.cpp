/*
 * Writes and reads recordings of a run as lines of JSON: a header, one line for each frame, then
 * an end line with the frame count and a state hash. The writing functions put each line together
 * by hand; RecordingReader takes the lines back one at a time, checks fields, types and ranges,
 * and turns what the helpers throw into one message. ReadHeader must come first, then Next until
 * it returns something other than Frame. Load opens a path for Parse, which runs that sequence and
 * collects the frames. The screen carries over between lines, since a frame states it only when it
 * changed.
 */
#include "app/InputRecord.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>

#include <nlohmann/json.hpp>

#include "game/shell/Values.h"

namespace app {
namespace {
using nlohmann::json;

// Counts the bytes before the line break and holds for the header too. The header's save takes two
// characters a byte, so a save must stay below 32 KiB for the recording to be read back.
constexpr size_t maxLineBytes = 64 * 1024;

std::string Number(double v, int digits)
{
    // The longest text at 17 digits is 24 characters, such as -2.2250738585072014e-308, so 40 is
    // enough for the digit counts used here.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

std::string Float(float v)
{
    return Number(static_cast<double>(v), 9); // 9 significant digits bring a float back exactly
}

// Each byte gives exactly two lower-case characters, the high half first: 47 becomes "2f" and 10
// becomes "0a". ReadHeaderLine depends on both the fixed width and the lower case.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

// Keys are stored as the numbers of engine::Key, so renumbering that enum changes what existing
// recordings mean.
std::string Keys(const std::vector<engine::Key>& keys)
{
    std::string out = "[";
    for (size_t i = 0; i < keys.size(); ++i)
        out += (i ? "," : "") + std::to_string(static_cast<int>(keys[i]));
    return out + "]";
}

// Reads one line, but never more than maxLineBytes + 1 bytes of it: a file without line breaks (a
// link to /dev/zero, a binary file) must not be read into memory whole before it is refused.
// `complete`: the line ended in a line break (false for the last line of a file cut short).
bool ReadLine(std::istream& in, std::string& text, bool& complete)
{
    text.clear();
    complete = false;
    std::streambuf* buffer = in.rdbuf();
    for (;;)
    {
        // Kept as an int so that a 0xFF byte in the file can be told from the end of the file.
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            // sbumpc leaves the stream's flags alone, so this one is set by hand. A last line
            // without a break is still returned as a line, with `complete` false; the call after
            // it finds no text and returns false.
            in.setstate(std::ios::eofbit);
            return !text.empty();
        }
        if (c == '\n')
        {
            complete = true;
            return true;
        }
        // Tested before the byte is added, so the text can reach 65537 bytes, one over the limit,
        // and the callers' size check then sees it. A line of exactly 65536 bytes passes, because
        // its line break is handled above.
        if (text.size() > maxLineBytes)
            return true; // the caller refuses it by its length
        text += static_cast<char>(c);
    }
}

// A name from the file, quoted and escaped as JSON writes it: a message is one line of text whatever
// the file holds.
std::string Shown(const std::string& text)
{
    // Everything outside ASCII is escaped, and the replace handler swaps invalid UTF-8 for a
    // substitute character; the default handler would throw while the message is being built.
    return json(text).dump(-1, ' ', true, json::error_handler_t::replace);
}

// A fault at one line; thrown inside the parser and turned into the message there.
struct Fault
{
    std::string what;
};

// Returns a reference into `object`, which must outlive it. A missing key becomes a Fault here,
// whereas operator[] on a const object requires the key to exist; that is why optional fields are
// tested with contains() first.
const json& Field(const json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end())
        throw Fault{std::string("\"") + key + "\" is missing"};
    return *it;
}

double FiniteNumber(const json& v, const std::string& what)
{
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw Fault{what + " must be a number"};
    return v.get<double>();
}

float FloatNumber(const json& v, const std::string& what)
{
    const double d = FiniteNumber(v, what);
    // The largest float is about 3.4e38, so this limit keeps the cast below from overflowing.
    if (std::fabs(d) > 3.0e38)
        throw Fault{what + " is out of range"};
    return static_cast<float>(d);
}

int64_t Integer(const json& v, const std::string& what, int64_t min, int64_t max)
{
    // A number above the int64_t range wraps when read as one: 18446744073709551615 would come out
    // as -1 and pass a range that allows negatives, such as the finger's. The unsigned comparison
    // catches it. `max` must not be negative, or its cast would lift that limit. A value written
    // as 1.0 is not an integer here and is refused.
    if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max ||
        (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max)))
        throw Fault{what + " must be a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max)};
    return v.get<int64_t>();
}

bool Flag(const json& v, const std::string& what)
{
    // Takes the 0 and 1 that FrameLine writes; JSON's true and false are refused.
    return Integer(v, what, 0, 1) == 1;
}

// A size of 0 accepts a list of any length, so this can't be used to demand an empty one.
const json& Array(const json& v, const std::string& what, size_t size)
{
    if (!v.is_array() || (size != 0 && v.size() != size))
        throw Fault{what + " must be a list" + (size ? " of " + std::to_string(size) + " values" : "")};
    return v;
}

// Refuses a misspelt or unknown field instead of silently ignoring it, so a new field must be
// added to the caller's list as well. Callers check for an object first, since only an object's
// iterator has a key().
void OnlyKeys(const json& object, std::initializer_list<const char*> keys)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known)
            throw Fault{"unknown field " + Shown(it.key())};
    }
}

std::vector<engine::Key> ReadKeys(const json& v, const std::string& what)
{
    // Numbers from 1 to Key::Count - 1 are accepted; the upper limit follows the enum by itself.
    std::vector<engine::Key> keys;
    for (const json& k : Array(v, what, 0))
        keys.push_back(static_cast<engine::Key>(
            Integer(k, "a key in " + what, 1, static_cast<int64_t>(engine::Key::Count) - 1)));
    return keys;
}

void ReadHeaderLine(const json& line, InputRecord& record)
{
    // Comes first so that some other JSON file is reported as not being a recording, rather than
    // by its first unknown field.
    if (!line.is_object() || !line.contains("format") || line["format"] != InputRecord::format)
        throw Fault{std::string("not a VELKORIS input recording (the first line has no \"format\":\"") +
                    InputRecord::format + "\")"};
    OnlyKeys(line, {"format", "version", "seed", "edition", "level", "save"});
    const int64_t version = Integer(Field(line, "version"), "\"version\"", 1, 1000000);
    if (version != InputRecord::version)
        throw Fault{"recording version " + std::to_string(version) + "; this build reads version " +
                    std::to_string(InputRecord::version)};
    const json& seed = Field(line, "seed");
    // The parser stores non-negative whole numbers as unsigned, so this takes the full uint64_t
    // range, which Integer() could not.
    if (!seed.is_number_unsigned())
        throw Fault{"\"seed\" must be a whole number of at least 0"};
    record.seed = seed.get<uint64_t>();
    const json& edition = Field(line, "edition");
    // Edition names are short lower-case words; anything else is no edition and is not echoed raw.
    if (!edition.is_string() || edition.get<std::string>().size() > 32 ||
        edition.get<std::string>().find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
        throw Fault{"\"edition\" must be empty or the name of an edition"};
    record.edition = edition.get<std::string>();
    if (line.contains("level"))
        record.level = static_cast<int32_t>(
            Integer(line["level"], "\"level\"", 0, StandardAssets::Values::maxStartLevel));
    // The field must be present even when there was no save file. Null leaves record.save unset,
    // while an empty string gives a file of zero bytes.
    const json& save = Field(line, "save");
    if (save.is_null())
        return;
    if (!save.is_string() || save.get<std::string>().size() % 2 != 0)
        throw Fault{"\"save\" must be null or the file's bytes in hexadecimal"};
    const std::string hex = save.get<std::string>();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        auto digit = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            throw Fault{"\"save\" must be null or the file's bytes in hexadecimal"};
        };
        // Two characters make one byte: "2f" is 2 * 16 + 15 = 47. The even length checked above
        // keeps i + 1 inside the text.
        bytes.push_back(static_cast<uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
    }
    record.save = std::move(bytes);
}

RecordedFrame ReadFrame(const json& line, const engine::Screen* previous)
{
    if (!line.is_object())
        throw Fault{"a frame must be a JSON object"};
    OnlyKeys(line, {"dt", "p", "s", "k", "t"});
    RecordedFrame f;
    const json& dt = Field(line, "dt");
    f.frameSeconds = FiniteNumber(dt, "\"dt\"");
    // There is no upper limit, as the recorded time is the one before the engine's clamp.
    if (f.frameSeconds < 0.0)
        throw Fault{"\"dt\" must be a number of at least 0"};

    const json& p = Array(Field(line, "p"), "\"p\" (down, held, up, x, y)", 5);
    f.input.pointerDown = Flag(p[0], "pointer down");
    f.input.pointerHeld = Flag(p[1], "pointer held");
    f.input.pointerUp = Flag(p[2], "pointer up");
    f.input.pointerPosition = {FloatNumber(p[3], "pointer x"), FloatNumber(p[4], "pointer y")};

    // Without "s" the screen is the one of the frame before, copied so that each RecordedFrame is
    // complete by itself.
    if (line.contains("s"))
    {
        const json& s = Array(line["s"], "\"s\" (width, height, dpi)", 3);
        f.screen.width = static_cast<int>(Integer(s[0], "screen width", 1, 1 << 16));
        f.screen.height = static_cast<int>(Integer(s[1], "screen height", 1, 1 << 16));
        f.screen.dpi = FloatNumber(s[2], "screen dpi");
    }
    else if (previous)
        f.screen = *previous;
    else
        throw Fault{"the first frame has no screen size \"s\""};

    // Unlike the screen, keys don't carry over: a line without "k" means that all three lists are
    // empty in that frame. The same goes for touches and "t".
    if (line.contains("k"))
    {
        const json& k = Array(line["k"], "\"k\" (keys down, held, up)", 3);
        f.input.keysDown = ReadKeys(k[0], "keys down");
        f.input.keysHeld = ReadKeys(k[1], "keys held");
        f.input.keysUp = ReadKeys(k[2], "keys up");
    }
    if (line.contains("t"))
        for (const json& t : Array(line["t"], "\"t\"", 0))
        {
            const json& v = Array(t, "a touch (finger, x, y, dx, dy, phase)", 6);
            engine::Touch touch;
            touch.fingerId = static_cast<int>(Integer(v[0], "finger", INT32_MIN, INT32_MAX));
            touch.position = {FloatNumber(v[1], "touch x"), FloatNumber(v[2], "touch y")};
            touch.deltaPosition = {FloatNumber(v[3], "touch dx"), FloatNumber(v[4], "touch dy")};
            // The upper limit of 3 is written out, so a change to engine::TouchPhase has to be
            // matched here by hand, unlike the key range.
            touch.phase = static_cast<engine::TouchPhase>(Integer(v[5], "touch phase", 0, 3));
            f.input.touches.push_back(touch);
        }
    return f;
}
} // namespace

std::string InputRecord::HeaderLine() const
{
    // This object only quotes and escapes the values. A default nlohmann object would write its
    // keys in alphabetical order, so the line is joined by hand below.
    json line = {{"format", format}, {"version", version}, {"seed", seed}, {"edition", edition}};
    line["save"] = save ? json(Hex(*save)) : json(nullptr);
    // Fixed order, so recordings of the same run are the same bytes.
    return "{\"format\":" + line["format"].dump() + ",\"version\":" + line["version"].dump() +
           ",\"seed\":" + line["seed"].dump() + ",\"edition\":" + line["edition"].dump() +
           (level ? ",\"level\":" + std::to_string(*level) : std::string()) +
           ",\"save\":" + line["save"].dump() + "}";
}

std::string InputRecord::FrameLine(const RecordedFrame& f, const RecordedFrame* previous)
{
    const engine::InputState& in = f.input;
    // Seventeen digits bring a double back exactly. A frame of 0.25 s with the pointer held at
    // (100, 50.5) and nothing else changed gives {"dt":0.25,"p":[0,1,0,100,50.5]}.
    std::string line = "{\"dt\":" + Number(f.frameSeconds, 17) + ",\"p\":[" + (in.pointerDown ? "1" : "0") +
                       "," + (in.pointerHeld ? "1" : "0") + "," + (in.pointerUp ? "1" : "0") + "," +
                       Float(in.pointerPosition.x) + "," + Float(in.pointerPosition.y) + "]";
    const engine::Screen& s = f.screen;
    // The comparison is exact, even for the dpi, because the reader copies the earlier screen
    // unchanged; a tolerance would let a small change get lost.
    if (!previous || previous->screen.width != s.width || previous->screen.height != s.height ||
        previous->screen.dpi != s.dpi)
        line +=
            ",\"s\":[" + std::to_string(s.width) + "," + std::to_string(s.height) + "," + Float(s.dpi) + "]";
    if (!in.keysDown.empty() || !in.keysHeld.empty() || !in.keysUp.empty())
        line += ",\"k\":[" + Keys(in.keysDown) + "," + Keys(in.keysHeld) + "," + Keys(in.keysUp) + "]";
    if (!in.touches.empty())
    {
        line += ",\"t\":[";
        for (size_t i = 0; i < in.touches.size(); ++i)
        {
            const engine::Touch& t = in.touches[i];
            line += std::string(i ? "," : "") + "[" + std::to_string(t.fingerId) + "," + Float(t.position.x) +
                    "," + Float(t.position.y) + "," + Float(t.deltaPosition.x) + "," +
                    Float(t.deltaPosition.y) + "," + std::to_string(static_cast<int>(t.phase)) + "]";
        }
        line += "]";
    }
    return line + "}";
}

std::string InputRecord::EndLine(int64_t frames, uint64_t hash)
{
    char buf[24];
    // Padded with zeros, so 42 becomes "000000000000002a": Next() accepts a hash of exactly 16
    // digits.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return "{\"end\":{\"frames\":" + std::to_string(frames) + ",\"hash\":\"" + buf + "\"}}";
}

bool RecordingReader::ReadHeader(InputRecord& header)
{
    std::string text;
    bool complete = false;
    try
    {
        if (!ReadLine(in, text, complete))
        {
            error = in.bad() ? name + ": cannot be read" : name + ": empty, not a VELKORIS input recording";
            // Set on each fault here, so a later Next() returns Fault without reading on.
            done = true;
            return false;
        }
        lineNumber = 1;
        if (text.size() > maxLineBytes)
            throw Fault{"line longer than " + std::to_string(maxLineBytes) + " bytes"};
        // With exceptions switched off, bad JSON comes back as a discarded value. A header cut
        // short is therefore refused, whereas Next() forgives a last line cut short.
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded())
            throw Fault{"not a VELKORIS input recording (not a JSON line)"};
        ReadHeaderLine(line, header);
    }
    catch (const Fault& fault)
    {
        error = name + " line 1: " + fault.what;
        done = true;
        return false;
    }
    catch (const json::exception& e)
    {
        error = name + " line 1: " + Shown(e.what());
        done = true;
        return false;
    }
    return true;
}

RecordingReader::Step RecordingReader::Next(RecordedFrame& frame)
{
    // Calling again after the end repeats the same answer and reads nothing more.
    if (done)
        return error.empty() ? Step::Done : Step::Fault;
    std::string text;
    bool complete = false;
    try
    {
        for (;;)
        {
            // Running out of lines without an end line is also Done; FinalHash() then stays empty,
            // which is how a caller can tell the two apart.
            if (!ReadLine(in, text, complete))
            {
                done = true;
                if (in.bad())
                    throw Fault{"cannot be read after this line"};
                return Step::Done;
            }
            ++lineNumber;
            if (text.size() > maxLineBytes)
                throw Fault{"line longer than " + std::to_string(maxLineBytes) + " bytes"};
            // Tested before parsing, so even a blank line after the end line is a fault.
            if (ended)
                throw Fault{"more lines after the end line"};
            const json line = json::parse(text, nullptr, false);
            if (line.is_discarded())
            {
                // A run killed while it wrote leaves its last line cut short: only that line is lost.
                if (!complete)
                {
                    warning = name + " line " + std::to_string(lineNumber) +
                              ": cut short (the recorded run was stopped while writing it); the replay "
                              "ends at the line before";
                    done = true;
                    return Step::Done;
                }
                throw Fault{"not a JSON object"};
            }
            if (line.is_object() && line.contains("end"))
            {
                OnlyKeys(line, {"end"});
                const json& end = line["end"];
                if (!end.is_object())
                    throw Fault{"\"end\" must be an object"};
                OnlyKeys(end, {"frames", "hash"});
                const int64_t count = Integer(Field(end, "frames"), "\"frames\"", 0, INT64_MAX);
                // `frames` counts the frame lines read so far, so a lost line shows up here: an
                // end line saying 300 after 299 frames is refused.
                if (count != frames)
                    throw Fault{"the end line counts " + std::to_string(count) + " frames, the file holds " +
                                std::to_string(frames)};
                const json& hash = Field(end, "hash");
                const std::string h = hash.is_string() ? hash.get<std::string>() : "";
                if (h.size() != 16 || h.find_first_not_of("0123456789abcdef") != std::string::npos)
                    throw Fault{"\"hash\" must be 16 hexadecimal digits"};
                // The check above means stoull can't throw: 16 hexadecimal digits fill 64 bits
                // exactly. Its exceptions would slip past both handlers below.
                finalHash = std::stoull(h, nullptr, 16);
                ended = true;
                continue; // only the file's end may follow
            }
            // ReadFrame throws before anything is assigned, so a faulty line leaves the caller's
            // frame, the remembered screen and the count as they were.
            frame = ReadFrame(line, frames == 0 ? nullptr : &screen);
            screen = frame.screen;
            ++frames;
            return Step::Frame;
        }
    }
    catch (const Fault& fault)
    {
        error = name + " line " + std::to_string(lineNumber) + ": " + fault.what;
    }
    catch (const json::exception& e)
    {
        error = name + " line " + std::to_string(lineNumber) + ": " + Shown(e.what());
    }
    // Both handlers arrive here, so a fault is final whichever of them wrote the message.
    done = true;
    return Step::Fault;
}

std::variant<InputRecord, std::string> InputRecord::Parse(std::istream& in, const std::string& name)
{
    InputRecord record;
    RecordingReader reader(in, name);
    if (!reader.ReadHeader(record))
        return reader.Error();
    RecordedFrame frame;
    RecordingReader::Step step;
    // Frames are kept only if the whole file reads well: a fault later on returns just the
    // message. A last line cut short is not a fault, and leaves the frames before it and a
    // warning.
    while ((step = reader.Next(frame)) == RecordingReader::Step::Frame)
        record.frames.push_back(frame);
    if (step == RecordingReader::Step::Fault)
        return reader.Error();
    record.finalHash = reader.FinalHash();
    record.warning = reader.Warning();
    return record;
}

std::variant<InputRecord, std::string> InputRecord::Load(const std::string& path)
{
    std::error_code ec;
    // On Linux a folder can be opened as a file stream and fails only when it is read, so it is
    // refused first. With `ec` the test doesn't throw; a path that doesn't exist gives false and
    // is reported below.
    if (std::filesystem::is_directory(path, ec))
        return path + ": a folder, not an input recording";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ": cannot be opened";
    return Parse(in, path);
}

} // namespace app
