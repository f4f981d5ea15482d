// velkoris-icon: writes the game's icon as PNG files for the desktop's icon theme, at build time.
// Usage: velkoris-icon FOLDER SIZE... -> FOLDER/<SIZE>x<SIZE>/apps/velkoris.png

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gl/PngWriter.h"
#include "game/content/GameIcon.h"

// Sizes are handled one after another, so a bad size late in the list still leaves the icons
// before it written. Returns 2 for bad arguments and 1 when a folder or file cannot be written.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: velkoris-icon FOLDER SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // An empty argument parses as 0 and one too large for a long as LONG_MAX, so the range
        // test refuses both. "64px" leaves end at the "p".
        if (*end != '\0' || size < 1 || size > 4096)
        {
            std::fprintf(stderr, "velkoris-icon: size \"%s\" is not a whole number from 1 to 4096\n",
                         argv[i]);
            return 2;
        }
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = folder / (n + "x" + n) / "apps";
        std::error_code ec;
        // Folders that already exist are no error, so the tool can run again over the same tree.
        std::filesystem::create_directories(dir, ec);
        if (ec)
        {
            std::fprintf(stderr, "velkoris-icon: %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        std::string error;
        const int s = static_cast<int>(size);
        if (!engine::PngWriter::Write((dir / "velkoris.png").string(), s, s, content::DrawGameIcon(s), false,
                                      &error))
        {
            std::fprintf(stderr, "velkoris-icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
