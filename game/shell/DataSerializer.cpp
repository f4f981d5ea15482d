/*
 * Turns a Data record into a tagged binary stream and back. Writing goes straight through Writer
 * in one fixed layout: header, library, class description with its values, end mark. Reading is
 * looser: StreamReader takes one record at a time from Reader, remembers libraries and class
 * layouts by id, and keeps the member values of the object the header names as root. Faults are
 * not thrown; the first one sticks in Reader, stops the record loop and becomes the message that
 * Deserialize returns in place of a Data.
 */
#include "game/shell/DataSerializer.h"

#include <cstring>
#include <map>
#include <optional>

namespace StandardAssets {

namespace {

// Record types of the stream.
enum RecordType : uint8_t
{
    // These numbers are the bytes in the file, so they must not be renumbered. MemberReference and
    // ObjectNull are accepted only as a member's value; at the top level they are refused, like
    // the types NextRecord has no case for.
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

// Binary types of members.
enum BinaryType : uint8_t
{
    // The reader can take values of the first three only. For the others ClassWithMembers still
    // reads the type description, but ReadValue then refuses the value.
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Primitive types.
enum PrimitiveType : uint8_t
{
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Size in bytes of a fixed-size primitive, 0 for the ones of variable size or no meaning here.
int PrimitiveSize(uint8_t type)
{
    switch (type)
    {
    case Boolean:
    case Byte:
    case SByte:
        return 1;
    case Int16:
    case UInt16:
        return 2;
    case Int32:
    case UInt32:
    case Single:
        return 4;
    case Double:
    case Int64:
    case UInt64:
    case TimeSpan:
    case DateTime:
        return 8;
    // Char, Decimal and unknown types land here. ReadValue treats 0 as a fault, because without a
    // known size it could not find where the next value starts.
    default:
        return 0;
    }
}

// Text taken from the file, fit for a log line: printable ASCII as it is, every other byte (control
// characters, bytes of UTF-8 or of no encoding at all) as \xNN, so a damaged file cannot garble the log.
std::string Printable(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text)
    {
        // Plain char may be signed, so without the cast a byte such as 0xE9 could turn negative,
        // and the shift below would give a negative index into digits.
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, as \x5c, so an escape in the log cannot be confused with
        // the same characters standing in the file.
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += ch;
        else
        {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

// Appends values in the form Reader takes them back; the two must change together.
class Writer
{
public:
    std::vector<uint8_t> bytes;

    void Byte(uint8_t b) { bytes.push_back(b); }
    void Int32(int32_t v)
    {
        // Shifting the unsigned value puts the low byte first whatever the machine's own byte
        // order: 300 becomes 2C 01 00 00, and -1 becomes four FF bytes.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void String(const std::string& s)
    {
        uint32_t n = static_cast<uint32_t>(s.size());
        // Seven bits go out per byte, lowest first, with the top bit set while more follow. A
        // length of 300 gives AC 02: 300 & 0x7F is 2C, plus 80, then 300 >> 7 is 2. The test
        // stands at the end so that an empty string still writes its one zero byte.
        do // 7-bit encoded length
        {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n)
                b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

// A cursor over the file with a sticky error. After the first fault the reads return 0 or an empty
// string and no longer move, so callers may read several fields in a row and check Failed once,
// before they act on the values.
class Reader
{
public:
    explicit Reader(const std::vector<uint8_t>& b) : bytes(b) {}

    size_t Offset() const { return pos; }
    size_t Remaining() const { return bytes.size() - pos; }
    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

    void Fail(const std::string& what)
    {
        // The first fault wins; later ones are mostly its consequences and would hide the cause.
        if (error.empty())
            error = "byte " + std::to_string(failAt ? *failAt : pos) + ": " + what;
    }
    void FailAt(size_t offset, const std::string& what)
    {
        // Points the message at the start of the record or value at fault instead of the current
        // position, which has already moved past it.
        failAt = offset;
        Fail(what);
    }

    uint8_t Byte()
    {
        if (!Need(1))
            return 0;
        return bytes[pos++];
    }
    int32_t Int32()
    {
        if (!Need(4))
            return 0;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(bytes[pos + i]) << (8 * i);
        pos += 4;
        return static_cast<int32_t>(u);
    }
    std::string String()
    {
        uint32_t n = 0;
        for (int shift = 0;; shift += 7)
        {
            // Five bytes use the shifts 0, 7, 14, 21 and 28, enough for a 32-bit length; a sixth
            // would shift by 35, beyond the width of the type.
            if (shift > 28)
            {
                Fail("string length takes more than five bytes");
                return {};
            }
            const uint8_t b = Byte();
            if (Failed())
                return {};
            n |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        // The length is checked against the bytes left before the string is allocated, so a
        // damaged length cannot ask for a huge block.
        if (!Need(n))
            return {};
        std::string s(reinterpret_cast<const char*>(bytes.data() + pos), n);
        pos += n;
        return s;
    }
    void Skip(size_t n)
    {
        if (Need(n))
            pos += n;
    }

private:
    bool Need(size_t n)
    {
        if (Failed())
            return false;
        // The position never passes the end, so the subtraction cannot wrap, whereas pos + n could
        // overflow for a large n. On failure the position stays put, and the message names where
        // the read began.
        if (bytes.size() - pos < n)
        {
            Fail("cut short (" + std::to_string(bytes.size()) + " bytes in all)");
            return false;
        }
        return true;
    }

    // Held by reference: the vector must outlive the reader and stay unchanged while it is in use.
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    std::string error;
    std::optional<size_t> failAt;
};

// One column of a class layout. The primitive type means something only for Primitive and
// PrimitiveArray members.
struct Member
{
    std::string name;
    uint8_t binaryType = Primitive;
    uint8_t primitiveType = 0;
};

// A member value as far as the Data record cares: booleans and 32-bit integers; anything else is read
// past so the stream stays in step, and recorded as "other".
struct Value
{
    uint8_t primitiveType = 0; // 0: not a primitive
    int64_t integer = 0;
};

// The stream, record by record: what the records so far have said, and the root object's members.
class StreamReader
{
public:
    explicit StreamReader(const std::vector<uint8_t>& bytes) : r(bytes) {}

    /// Reads one record; false once the message end is read or a fault is met.
    bool NextRecord()
    {
        // Once the stream has ended or failed, further calls change nothing, and bytes after the
        // end mark are not looked at.
        if (ended || r.Failed())
            return false;
        const size_t at = r.Offset();
        const uint8_t record = r.Byte();
        if (r.Failed())
            return false;
        // Catches a file of another kind at its first byte: one that starts with '{' is reported
        // as "byte 0: not a serialised object stream (first record 123)".
        if (at == 0 && record != SerializedStreamHeader)
        {
            r.FailAt(at, "not a serialised object stream (first record " + std::to_string(record) + ")");
            return false;
        }
        switch (record)
        {
        case SerializedStreamHeader:
            StreamHeader(at);
            break;
        case BinaryLibrary:
            Library();
            break;
        case ClassWithMembersAndTypes:
        case SystemClassWithMembersAndTypes:
            ClassWithMembers(at, record);
            break;
        case ClassWithId:
            ClassById(at);
            break;
        case BinaryObjectString:
            // A string standing as its own record, id then text, is read only to reach the next
            // record; nothing looks it up later.
            r.Int32();
            r.String();
            break;
        case MessageEnd:
            ended = true;
            break;
        default:
            r.FailAt(at, "record type " + std::to_string(record) + " not supported");
            break;
        }
        return !ended && !r.Failed();
    }

    /// After the last record: the Data record of the root object, or what was wrong.
    std::variant<Data, std::string> Result()
    {
        // A read fault is reported ahead of the checks below, since a stream cut short would
        // usually fail those as well.
        if (r.Failed())
            return r.Error();
        // Reached only if Result is called before NextRecord has returned false; a stream that
        // simply stops without its end mark already fails in Reader.
        if (!ended)
            return std::string("byte " + std::to_string(r.Offset()) + ": no message end");
        // A well-formed stream can still lack its root, for example a header followed directly by
        // the end mark.
        if (!rootId || !rootRead)
            return std::string("the root object is missing");
        // The name is present here, because both class readers store it before ReadValues can set
        // rootRead.
        if (classNames[*rootId] != DataSerializer::className)
            return "the root object is a \"" + Printable(classNames[*rootId]) + "\", not a \"" +
                   DataSerializer::className + "\"";
        return RootData();
    }

private:
    void StreamHeader(size_t at)
    {
        if (at != 0)
        {
            r.FailAt(at, "second stream header");
            return;
        }
        // The root is known only by id at this point; its object arrives in a later record and is
        // matched in ReadValues.
        rootId = r.Int32();
        r.Int32(); // header id
        const int32_t major = r.Int32();
        const int32_t minor = r.Int32();
        if (!r.Failed() && (major != 1 || minor != 0))
            r.FailAt(at, "stream version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void Library()
    {
        const int32_t id = r.Int32();
        libraries[id] = r.String();
    }

    void ClassWithMembers(size_t at, uint8_t record)
    {
        const int32_t objectId = r.Int32();
        const std::string name = r.String();
        const int32_t count = r.Int32();
        if (r.Failed())
            return;
        // Each member takes at least a name length and a binary type byte: a count the rest of the
        // file cannot hold is refused before anything is allocated for it.
        if (count < 0 || static_cast<size_t>(count) > r.Remaining() / 2)
        {
            r.FailAt(at, "class \"" + Printable(name) + "\": member count " + std::to_string(count) +
                             " does not fit in the " + std::to_string(r.Remaining()) + " bytes left");
            return;
        }
        // The layout is stored by column: all the names, then all the binary types, then the extra
        // type information. The three loops therefore cannot be merged into one.
        std::vector<Member> members(static_cast<size_t>(count));
        for (Member& m : members)
            m.name = r.String();
        for (Member& m : members)
            m.binaryType = r.Byte();
        for (Member& m : members)
        {
            // Extra type information, by binary type.
            if (m.binaryType == Primitive || m.binaryType == PrimitiveArray)
                m.primitiveType = r.Byte();
            else if (m.binaryType == SystemClass)
                r.String();
            else if (m.binaryType == Class)
            {
                r.String();
                r.Int32();
            }
        }
        // Only this record kind carries a library id; reading one for a system class would swallow
        // the first four bytes of its values. The library record has to come earlier in the
        // stream.
        if (record == ClassWithMembersAndTypes)
        {
            const int32_t library = r.Int32();
            if (!r.Failed() && libraries.count(library) == 0)
                r.FailAt(at,
                         "class \"" + Printable(name) + "\": unknown library id " + std::to_string(library));
        }
        // Must come before the maps are filled, so that a layout read only in part is never
        // registered.
        if (r.Failed())
            return;
        // Kept under the object's id, so that a later ClassWithId record can name this object and
        // reuse its layout.
        classes[objectId] = members;
        classNames[objectId] = name;
        ReadValues(objectId, members);
    }

    void ClassById(size_t at)
    {
        const int32_t objectId = r.Int32();
        const int32_t metadataId = r.Int32();
        if (r.Failed())
            return;
        // A ClassWithId record holds no layout, only the id of an earlier object of the same
        // class, so that object must already have been read.
        auto it = classes.find(metadataId);
        if (it == classes.end())
        {
            r.FailAt(at, "object " + std::to_string(objectId) + ": unknown class id " +
                             std::to_string(metadataId));
            return;
        }
        const std::vector<Member> members = it->second;
        // The new object is registered as well, so a later record may refer to either id.
        classes[objectId] = members;
        classNames[objectId] = classNames[metadataId];
        ReadValues(objectId, members);
    }

    // Reads one member value of the given type, at the current position.
    Value ReadValue(const Member& m)
    {
        Value v;
        if (m.binaryType == Primitive)
        {
            const int size = PrimitiveSize(m.primitiveType);
            if (size == 0)
            {
                r.Fail("member \"" + Printable(m.name) + "\": unsupported primitive type " +
                       std::to_string(m.primitiveType));
                return v;
            }
            const size_t at = r.Offset();
            v.primitiveType = m.primitiveType;
            if (m.primitiveType == Boolean)
            {
                // Only 0 and 1 count as booleans; any other byte is reported at its own offset as
                // a sign of damage.
                const uint8_t b = r.Byte();
                if (b > 1)
                    r.FailAt(at, "member \"" + Printable(m.name) + "\": boolean byte " + std::to_string(b));
                v.integer = b;
            }
            else if (m.primitiveType == Int32)
                v.integer = r.Int32();
            else
                r.Skip(static_cast<size_t>(size));
            return v;
        }
        // The value is consumed but not kept: its type stays 0, so a Data member stored this way
        // is reported as having the wrong type.
        if (m.binaryType == String || m.binaryType == Object)
        {
            // An inline string, a null or a reference to an object elsewhere in the stream.
            const uint8_t record = r.Byte();
            if (record == BinaryObjectString)
            {
                r.Int32();
                r.String();
            }
            else if (record == MemberReference)
                r.Int32();
            else if (record != ObjectNull && !r.Failed())
                r.Fail("member \"" + Printable(m.name) + "\": record " + std::to_string(record) +
                       " not supported here");
            return v;
        }
        // Without knowing how long the value is, the reader could not go on to the next member, so
        // the stream stops here.
        r.Fail("member \"" + Printable(m.name) + "\": binary type " + std::to_string(m.binaryType) +
               " not supported");
        return v;
    }

    // Reads the values of an object's members; keeps them when it is the root.
    void ReadValues(int32_t objectId, const std::vector<Member>& members)
    {
        // Collected locally, so an object that fails halfway never reaches rootMembers. If a name
        // occurs twice, the later value wins.
        std::map<std::string, Value> got;
        for (const Member& m : members)
        {
            got[m.name] = ReadValue(m);
            if (r.Failed())
                return;
        }
        // Other objects are read in full only to keep the stream in step; their values are
        // dropped.
        if (rootId && objectId == *rootId)
        {
            rootMembers = std::move(got);
            rootRead = true;
        }
    }

    // The Data record from the root object's members, taken by name.
    std::variant<Data, std::string> RootData() const
    {
        // Gives back a message on failure and nothing on success. Lookup by name lets the members
        // stand in any order, and extra ones are ignored.
        auto take = [&](const char* name, uint8_t type, int64_t& out) -> std::optional<std::string> {
            auto it = rootMembers.find(name);
            if (it == rootMembers.end())
                return std::string("member \"") + name + "\" is missing";
            if (it->second.primitiveType != type)
                return std::string("member \"") + name + "\" has the wrong type";
            out = it->second.integer;
            return std::nullopt;
        };
        int64_t v[5] = {};
        // The names, the types and the assignments to Data below share one index, so a new or
        // moved member must change in all three.
        const char* names[5] = {"privacyPolicyAccepted", "currentLevel", "soundOn", "hapticOn", "firstStart"};
        const uint8_t types[5] = {Boolean, Int32, Boolean, Boolean, Boolean};
        for (int i = 0; i < 5; ++i)
            if (auto problem = take(names[i], types[i], v[i]))
                return *problem;
        Data data;
        data.privacyPolicyAccepted = v[0] != 0;
        // Loses nothing, as a value that passed the type check came from a 32-bit read.
        data.currentLevel = static_cast<int32_t>(v[1]);
        data.soundOn = v[2] != 0;
        data.hapticOn = v[3] != 0;
        data.firstStart = v[4] != 0;
        return data;
    }

    Reader r;
    std::map<int32_t, std::string> libraries;       // id -> name; lookup only
    std::map<int32_t, std::vector<Member>> classes; // object id -> member list, for ClassWithId
    std::map<int32_t, std::string> classNames;
    std::map<std::string, Value> rootMembers;
    std::optional<int32_t> rootId;
    bool rootRead = false;
    bool ended = false;
};

} // namespace

std::string DataSerializer::LibraryName()
{
    return librarySimpleName + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

std::vector<uint8_t> DataSerializer::Serialize(const Data& data)
{
    // Each id is written twice and must agree: the header's root id with the class record's object
    // id, and the library record's id with the one closing the class layout.
    constexpr int32_t rootId = 1;
    constexpr int32_t libraryId = 2;
    Writer w;
    w.Byte(SerializedStreamHeader);
    w.Int32(rootId);
    w.Int32(-1); // header id
    w.Int32(1);  // major version
    w.Int32(0);  // minor version

    w.Byte(BinaryLibrary);
    w.Int32(libraryId);
    w.String(LibraryName());

    w.Byte(ClassWithMembersAndTypes);
    w.Int32(rootId);
    w.String(className);
    w.Int32(5);
    // The names here, the primitive types and the values below must keep the same order, and the
    // count above must match them. RootData looks for these exact names.
    for (const char* name : {"privacyPolicyAccepted", "currentLevel", "soundOn", "hapticOn", "firstStart"})
        w.String(name);
    for (int i = 0; i < 5; ++i)
        w.Byte(Primitive);
    for (uint8_t type : {Boolean, Int32, Boolean, Boolean, Boolean})
        w.Byte(type);
    w.Int32(libraryId);

    w.Byte(data.privacyPolicyAccepted ? 1 : 0);
    w.Int32(data.currentLevel);
    w.Byte(data.soundOn ? 1 : 0);
    w.Byte(data.hapticOn ? 1 : 0);
    w.Byte(data.firstStart ? 1 : 0);

    w.Byte(MessageEnd);
    return w.bytes;
}

std::variant<Data, std::string> DataSerializer::Deserialize(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return std::string("byte 0: empty file");
    StreamReader stream(bytes);
    // Ends for any input, because each successful step consumes at least the record's type byte.
    while (stream.NextRecord())
    {
    }
    return stream.Result();
}

} // namespace StandardAssets
