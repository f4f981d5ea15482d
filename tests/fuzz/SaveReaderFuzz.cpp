// libFuzzer target for the save file reader (scripts/fuzz.sh builds and runs it).
//
// Whatever the bytes, the reader must return without a crash, a leak or undefined behaviour; what it
// refuses it must describe in printable text (the message goes to the log); and every file it accepts
// must write back to bytes that read as the same values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "game/shell/DataSerializer.h"

using StandardAssets::Data;
using StandardAssets::DataSerializer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const auto read = DataSerializer::Deserialize(bytes);
    if (const std::string* problem = std::get_if<std::string>(&read))
    {
        for (const char ch : *problem)
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
            {
                std::fprintf(stderr, "unprintable message: %s\n", problem->c_str());
                std::abort();
            }
        return 0;
    }
    const Data& values = std::get<Data>(read);
    const auto again = DataSerializer::Deserialize(DataSerializer::Serialize(values));
    if (!std::holds_alternative<Data>(again) || !(std::get<Data>(again) == values))
    {
        std::fprintf(stderr, "an accepted file does not write back to the same values\n");
        std::abort();
    }
    return 0;
}
