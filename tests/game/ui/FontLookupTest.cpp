// The game's faces are found wherever fontconfig knows them, not only at the Debian paths: with the
// files moved to another folder and fontconfig pointed there ($FONTCONFIG_FILE), each face is found by
// its family and style. A face found nowhere is named once and drawn in the kit's fallback face.
// fontconfig is the desktop's: the browser build reads the faces it ships at their paths.
#ifdef VELKORIS_HAS_FONTCONFIG
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"
#include "game/ui/Resources.h"
#include "support/TempDir.h"

namespace {
using StandardAssets::Resources;

// Points fontconfig at a configuration of one font folder for the test's life.
class FontconfigFolder
{
public:
    explicit FontconfigFolder(const std::filesystem::path& root) : fonts(root / "moved")
    {
        std::filesystem::create_directories(fonts);
        const std::filesystem::path conf = root / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                            << "  <dir>" << fonts.string() << "</dir>\n"
                            << "  <cachedir>" << (root / "cache").string() << "</cachedir>\n</fontconfig>\n";
        const char* old = std::getenv("FONTCONFIG_FILE");
        if (old)
            before = old;
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    ~FontconfigFolder()
    {
        if (before.empty())
            unsetenv("FONTCONFIG_FILE");
        else
            setenv("FONTCONFIG_FILE", before.c_str(), 1);
        FcFini(); // everything of the test's configuration freed; the next lookup loads the usual one
    }
    void Load() { ASSERT_TRUE(FcInitReinitialize()); } // after the files are in place
    std::filesystem::path fonts;

private:
    std::string before;
};

} // namespace

TEST(FontLookup, FacesMovedElsewhereAreFoundByFamilyAndStyle)
{
    testsupport::TempDir dir;
    FontconfigFolder folder(dir.Path());
    for (const Resources::FontFace& f : Resources::FontFaces())
        std::filesystem::copy_file(f.firstGuess, folder.fonts / std::filesystem::path(f.firstGuess).filename());
    std::filesystem::copy_file(engine::Fonts::fallbackGuess,
                               folder.fonts / std::filesystem::path(engine::Fonts::fallbackGuess).filename());
    folder.Load();

    for (const Resources::FontFace& f : Resources::FontFaces())
    {
        SCOPED_TRACE(f.name);
        // The Debian path is gone: only fontconfig can know where the face is now.
        const std::string gone = dir.String() + "/gone" + f.firstGuess;
        EXPECT_EQ(engine::Fonts::Find(f.family, f.style, gone),
                  (folder.fonts / std::filesystem::path(f.firstGuess).filename()).string());
        // The first guess still comes first where it is.
        EXPECT_EQ(engine::Fonts::Find(f.family, f.style, f.firstGuess), f.firstGuess);
    }
    EXPECT_EQ(engine::Fonts::Find(engine::Fonts::fallbackFamily, engine::Fonts::fallbackStyle, "/gone/DejaVuSans.ttf"),
              (folder.fonts / "DejaVuSans.ttf").string());
    // Family and style must both match: no closest face stands in for a missing one.
    EXPECT_EQ(engine::Fonts::Find("Dosis", "Thin", "/gone/Dosis-Thin.otf"), "");
    EXPECT_EQ(engine::Fonts::Find("No Such Family", "Regular", "/gone/x.ttf"), "");
}

TEST(FontLookup, AFaceFoundNowhereIsNamedOnceAndDrawnInTheFallbackFace)
{
    testsupport::TempDir dir;
    FontconfigFolder folder(dir.Path()); // an empty folder: fontconfig knows no face at all
    folder.Load();
    engine::LogCapture log;
    const std::vector<Resources::FontFace> faces = {
        {"Heavitas", "League Spartan", "ExtraBold", "/gone/LeagueSpartan-ExtraBold.otf"},
        {"Tommy", "Quicksand", "Bold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
    };
    const auto found = Resources::FindFonts(faces);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, "Heavitas");
    EXPECT_EQ(found[0].second, engine::Fonts::FallbackPath());
    EXPECT_EQ(found[1].second, faces[1].firstGuess);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "League Spartan ExtraBold (Heavitas) not found"), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Quicksand"), 0);
}
#endif
