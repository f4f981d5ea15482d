#pragma once

#include "game/shell/Data.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace StandardAssets {

/// The save file's encoding: one Data record as a .NET binary-formatter object graph (MS-NRBF), so the
/// file stays readable by the tools that know that format.
class DataSerializer final
{
public:
    DataSerializer() = delete;

    /// Simple name of the code library named in the library record.
    inline static const std::string librarySimpleName = "Velkoris";
    /// The library record's display name: simple name, version 0.0.0.0, neutral culture, no key.
    static std::string LibraryName();
    inline static const std::string className = "StandardAssets.Data";

    /// The exact bytes of the file for `data`: always 138 + LibraryName().size() bytes.
    static std::vector<uint8_t> Serialize(const Data& data);

    /// Reads the stream record by record and takes the members of the root object by name. Returns the
    /// record, or a message naming the byte offset and what was wrong there.
    static std::variant<Data, std::string> Deserialize(const std::vector<uint8_t>& bytes);
};

} // namespace StandardAssets
