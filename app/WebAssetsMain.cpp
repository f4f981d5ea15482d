// velkoris-web-assets: what the browser needs to install the game, drawn at build time by the game's own
// icon code: icon-192.png, icon-512.png, icon-maskable-512.png (the picture inside the safe circle of a
// full square, for launchers that cut their own shape) and an install manifest per edition in its
// menu's colours (manifest-<edition>.webmanifest; manifest.webmanifest for the edition the build ships
// as). Usage: velkoris-web-assets FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gl/PngWriter.h"
#include "game/content/EditionLayouts.h"
#include "game/content/GameIcon.h"
#include "game/config/Config.h"

namespace {

std::string HexColour(const engine::Color& c)
{
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

/// The icon's picture at 80 % in the middle of a square filled with the sky at the icon's top, so that
/// every shape a launcher cuts (circle, squircle, square) shows the picture whole and no transparency.
std::vector<uint8_t> MaskableIcon(int size)
{
    const int inner = size * 4 / 5;
    const std::vector<uint8_t> picture = content::DrawGameIcon(inner);
    const size_t sky = (static_cast<size_t>(inner / 12) * inner + inner / 2) * 4;
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < out.size(); i += 4)
    {
        out[i] = picture[sky];
        out[i + 1] = picture[sky + 1];
        out[i + 2] = picture[sky + 2];
        out[i + 3] = 255;
    }
    const int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x)
        {
            const uint8_t* p = &picture[(static_cast<size_t>(y) * inner + x) * 4];
            uint8_t* q = &out[(static_cast<size_t>(y + offset) * size + x + offset) * 4];
            const int a = p[3];
            for (int k = 0; k < 3; ++k)
                q[k] = static_cast<uint8_t>((p[k] * a + q[k] * (255 - a) + 127) / 255);
        }
    return out;
}

std::string Manifest(const content::editions::EditionStyle& style, bool builtIn)
{
    const std::string start = builtIn ? "./" : std::string("./?edition=") + style.name;
    std::string json = "{\n";
    json += "  \"name\": \"VELKORIS\",\n";
    json += "  \"short_name\": \"VELKORIS\",\n";
    json += "  \"description\": \"Draw the road in front of your car and race it to the finish.\",\n";
    json += "  \"id\": \"" + start + "\",\n";
    json += "  \"start_url\": \"" + start + "\",\n";
    json += "  \"scope\": \"./\",\n";
    json += "  \"display\": \"standalone\",\n";
    json += "  \"orientation\": \"portrait\",\n";
    json += "  \"theme_color\": \"" + HexColour(style.band) + "\",\n";
    json += "  \"background_color\": \"" + HexColour(style.fade) + "\",\n";
    json += "  \"icons\": [\n";
    json += "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\", \"purpose\": \"any\"},\n";
    json += "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"any\"},\n";
    json += "    {\"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", "
            "\"purpose\": \"maskable\"}\n";
    json += "  ]\n}\n";
    return json;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "velkoris-web-assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: velkoris-web-assets FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::string error;
    for (const int size : {192, 512})
    {
        const std::string path = folder + "/icon-" + std::to_string(size) + ".png";
        if (!engine::PngWriter::Write(path, size, size, content::DrawGameIcon(size), false, &error))
        {
            std::fprintf(stderr, "velkoris-web-assets: %s\n", error.c_str());
            return 1;
        }
    }
    if (!engine::PngWriter::Write(folder + "/icon-maskable-512.png", 512, 512, MaskableIcon(512), false, &error))
    {
        std::fprintf(stderr, "velkoris-web-assets: %s\n", error.c_str());
        return 1;
    }
    using StandardAssets::Version;
    for (const Version v : {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker})
    {
        const auto& style = content::editions::StyleOf(v);
        if (!WriteText(folder + "/manifest-" + style.name + ".webmanifest", Manifest(style, false)))
            return 1;
    }
    const Version built = StandardAssets::Config::DesignVersion::built.version;
    if (!WriteText(folder + "/manifest.webmanifest", Manifest(content::editions::StyleOf(built), true)))
        return 1;
    return 0;
}
