/*
 * Checks the colours that Resources::GetColors() hands out for each edition, colour and outline
 * rule, and that it does so without touching the heap. The expected values are kept as hue,
 * saturation and value and go through Of() before the comparison. GetColors() reads the global
 * design settings and writes its result into one shared buffer, so a test sets the edition and
 * outline first and copies whatever it needs past the next call. DesignGuard puts the settings
 * back when a test ends. The replaced new and delete operators serve the whole program, not just
 * the allocation test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "DesignGuard.h"
#include "KitFixture.h"
#include "game/shell/SA.h"
#include "game/ui/Resources.h"

using StandardAssets::Config;
using StandardAssets::Resources;
using StandardAssets::UIColors;
using StandardAssets::UIDesignOutline;
using StandardAssets::Version;

// Counts heap allocations of this test program, so a test can prove a path allocates nothing.
namespace {
// Only ever goes up: the delete operators leave it alone, so a block that is allocated and freed
// again still counts. A test compares two readings and never relies on the absolute value.
int allocations = 0;
}
void* operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would be taken for a failed allocation here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    // The throwing form may not return null, since callers use the result without a check.
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The size is ignored because free() finds the block from the pointer alone. The compiler may
// choose this form over the unsized one, so both must end in the same free().
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
// Every form that could pair with the ones above, so no allocation ends in a free() of another
// allocator's block (std::stable_sort, for one, takes its buffer with the nothrow form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Counted like the throwing form, but failure is reported by a null result because this form
    // must not throw.
    ++allocations;
    return std::malloc(size ? size : 1);
}
// Called when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void* operator new[](std::size_t size)
{
    // Forwards to the single-object form, which does the counting, so an array is counted once and
    // not twice.
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

// Hue in degrees, saturation and value in percent, the units SA::GetColor() takes.
struct Hsv
{
    float h, s, v;
};

// The fourth argument is alpha in percent, so each colour from here is opaque.
engine::Color Of(const Hsv& c)
{
    return StandardAssets::SA::GetColor(c.h, c.s, c.v, 100.0f);
}

using kittest::ExpectColor;

constexpr Hsv K{0, 0, 0};     // black
// With saturation 0 the hue has no effect; 240 gives the same white as any other hue.
constexpr Hsv W{240, 0, 100}; // white

// One edition and colour with its six expected entries, in the order of the palette's indices: 0
// is the outline, 1 the back and 2 the front. A row with fewer than six entries would compile and
// fill the rest with black, so write black ones out as K.
struct PaletteCase
{
    Version edition;
    UIColors color;
    Hsv want[6];
};

// Outline "colored", so index 0 is the set's own outline. Pink's glow end and pelsker's dark outline and
// back are this game's own choice for entries the design leaves open.
using V = Version;
using C = UIColors;

// Nine colours for each of four editions, 36 rows. No test checks that the table is complete, so a
// new colour needs a row under each edition to be covered. The order of the rows does not matter.
const PaletteCase palette[] = {
    // tavrol (and pelsker, and quimsel where it has nothing of its own)
    {V::tavrol,
     C::blue,
     {{218, 100, 100}, {210, 100, 100}, {202, 100, 100}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}},
    {V::tavrol,
     C::gold,
     {{22, 100, 100}, {30, 100, 100}, {38, 100, 100}, {30, 100, 100}, {46, 25, 100}, {54, 100, 100}}},
    {V::tavrol,
     C::green,
     {{150, 100, 62.5f}, {135, 100, 75}, {100, 100, 100}, {135, 100, 75}, {80, 100, 100}, {70, 100, 100}}},
    {V::tavrol,
     C::red,
     {{340, 100, 75}, {345, 100, 87.5f}, {0, 75, 100}, {345, 100, 87.5f}, {345, 100, 100}, {10, 100, 100}}},
    {V::tavrol,
     C::purple,
     {{280, 100, 100}, {290, 100, 100}, {300, 100, 100}, {290, 100, 100}, {345, 100, 100}, {345, 100, 100}}},
    {V::tavrol,
     C::orange,
     {{10, 100, 100}, {20, 100, 100}, {25, 100, 100}, {20, 100, 100}, {35, 100, 100}, {35, 100, 100}}},
    {V::tavrol, C::pink, {K, K, K, K, K, {330, 50, 100}}},
    {V::tavrol, C::grey, {{0, 0, 50}, {0, 0, 62.5f}, {0, 0, 75}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}},
    {V::tavrol,
     C::dark,
     {{218, 100, 100}, {210, 100, 100}, {202, 100, 100}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}},
    // pelsker
    {V::pelsker,
     C::blue,
     {{218, 100, 100}, {210, 100, 100}, {202, 100, 100}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}},
    {V::pelsker,
     C::gold,
     {{22, 100, 100}, {30, 100, 100}, {38, 100, 100}, {30, 100, 100}, {46, 25, 100}, {54, 100, 100}}},
    {V::pelsker,
     C::green,
     {{150, 100, 62.5f}, {135, 100, 75}, {100, 100, 100}, {135, 100, 75}, {80, 100, 100}, {70, 100, 100}}},
    {V::pelsker,
     C::red,
     {{340, 100, 75}, {345, 100, 87.5f}, {0, 75, 100}, {345, 100, 87.5f}, {345, 100, 100}, {10, 100, 100}}},
    {V::pelsker,
     C::purple,
     {{280, 100, 100}, {290, 100, 100}, {300, 100, 100}, {290, 100, 100}, {345, 100, 100}, {345, 100, 100}}},
    {V::pelsker,
     C::orange,
     {{10, 100, 100}, {20, 100, 100}, {25, 100, 100}, {20, 100, 100}, {35, 100, 100}, {35, 100, 100}}},
    {V::pelsker, C::pink, {K, K, K, K, K, {330, 50, 100}}},
    {V::pelsker, C::grey, {{0, 0, 50}, {0, 0, 62.5f}, {0, 0, 75}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}},
    {V::pelsker,
     C::dark,
     {{215, 92.5f, 20}, {215, 92.5f, 27.5f}, {215, 92.5f, 35}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}},
    // quimsel: own back and front for five colours, own grey; dark is the plain blue, not quimsel's
    {V::quimsel,
     C::blue,
     {{218, 100, 100}, {207, 87, 75}, {203, 80, 95}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}},
    {V::quimsel,
     C::gold,
     {{22, 100, 100}, {30, 87, 75}, {35, 80, 100}, {30, 100, 100}, {46, 25, 100}, {54, 100, 100}}},
    {V::quimsel,
     C::green,
     {{150, 100, 62.5f}, {153, 100, 72}, {130, 80, 95}, {135, 100, 75}, {80, 100, 100}, {70, 100, 100}}},
    {V::quimsel,
     C::red,
     {{340, 100, 75}, {350, 87, 75}, {5, 75, 95}, {345, 100, 87.5f}, {345, 100, 100}, {10, 100, 100}}},
    {V::quimsel,
     C::purple,
     {{280, 100, 100}, {285, 87, 75}, {295, 80, 95}, {290, 100, 100}, {345, 100, 100}, {345, 100, 100}}},
    {V::quimsel,
     C::orange,
     {{10, 100, 100}, {20, 100, 100}, {25, 100, 100}, {20, 100, 100}, {35, 100, 100}, {35, 100, 100}}},
    {V::quimsel, C::pink, {K, K, K, K, K, {330, 50, 100}}},
    {V::quimsel,
     C::grey,
     {{220, 25, 50}, {219, 25, 50}, {219, 12, 75}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}},
    {V::quimsel,
     C::dark,
     {{218, 100, 100}, {210, 100, 100}, {202, 100, 100}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}},
    // ardune: one light outline and a white back throughout
    {V::ardune,
     C::blue,
     {{223, 10, 87.5f}, W, {235, 75, 95}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}},
    {V::ardune, C::gold, {{223, 10, 87.5f}, W, {15, 75, 95}, {30, 100, 100}, {46, 25, 100}, {54, 100, 100}}},
    {V::ardune,
     C::green,
     {{223, 10, 87.5f}, W, {150, 100, 82.5f}, {135, 100, 75}, {80, 100, 100}, {70, 100, 100}}},
    {V::ardune,
     C::red,
     {{223, 10, 87.5f}, W, {355, 75, 95}, {345, 100, 87.5f}, {345, 100, 100}, {10, 100, 100}}},
    {V::ardune,
     C::purple,
     {{223, 10, 87.5f}, W, {300, 100, 100}, {290, 100, 100}, {345, 100, 100}, {345, 100, 100}}},
    {V::ardune,
     C::orange,
     {{223, 10, 87.5f}, W, {25, 100, 100}, {20, 100, 100}, {35, 100, 100}, {35, 100, 100}}},
    {V::ardune, C::pink, {{223, 10, 87.5f}, W, K, K, K, {330, 50, 100}}},
    {V::ardune, C::grey, {{223, 10, 87.5f}, W, {0, 0, 75}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}},
    {V::ardune, C::dark, {{223, 10, 87.5f}, W, {215, 92.5f, 35}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}},
};

// Used in failure messages only. The names are indexed by the enum's number, so their order must
// follow Version and not the order of the table above, and v must be one of the four editions.
const char* EditionName(Version v)
{
    const char* names[] = {"tavrol", "quimsel", "ardune", "pelsker"};
    return names[static_cast<int>(v)];
}

} // namespace

TEST(ResourcesGetColors, EveryEditionAndColourMatchesItsSet)
{
    kittest::DesignGuard guard;
    // Any other outline rule would replace index 0 and hide the set's own outline from the
    // comparison.
    Config::DesignSettings::uiOutline = UIDesignOutline::colored;
    for (const PaletteCase& c : palette)
    {
        Config::DesignSettings::version = c.edition;
        // A different colour first, so entries the set forgets to write would show the stale value.
        Resources::GetColors(c.color == UIColors::purple ? UIColors::gold : UIColors::purple);
        // A reference into the shared buffer, good only until the next GetColors() call, so all
        // six entries are compared before the loop moves on.
        const Resources::Palette& got = Resources::GetColors(c.color);
        for (int i = 0; i < 6; ++i)
            ExpectColor(got[static_cast<size_t>(i)], Of(c.want[i]),
                        std::string(EditionName(c.edition)) + " colour " +
                            std::to_string(static_cast<int>(c.color)) + " index " + std::to_string(i));
    }
}

TEST(ResourcesGetColors, OutlineRuleReplacesOnlyIndexZero)
{
    kittest::DesignGuard guard;
    Config::DesignSettings::customUIOutlineColor = engine::Color(0.25f, 0.5f, 0.75f, 0.5f);
    // Holds a finished colour and not an Hsv, because the custom case has alpha 0.5 and Of() can
    // only give opaque colours.
    struct OutlineCase
    {
        UIDesignOutline outline;
        engine::Color want;
    };
    const OutlineCase outlines[] = {
        {UIDesignOutline::white, {1, 1, 1, 1}},
        {UIDesignOutline::black, {0, 0, 0, 1}},
        {UIDesignOutline::green, Of({150, 100, 75})},
        {UIDesignOutline::red, Of({350, 100, 87.5f})},
        {UIDesignOutline::blue, Of({218, 100, 100})},
        {UIDesignOutline::gold, Of({35, 100, 100})},
        {UIDesignOutline::custom, {0.25f, 0.5f, 0.75f, 0.5f}}, // the custom alpha is kept
        {UIDesignOutline::bluegrey, Of({220, 25, 37.5f})},
    };
    for (Version edition : {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker})
        for (const OutlineCase& o : outlines)
        {
            Config::DesignSettings::version = edition;
            Config::DesignSettings::uiOutline = UIDesignOutline::colored;
            // Copied by value on purpose. The next call writes into the same buffer, so a
            // reference would compare the buffer with itself and the loop over indices 1 to 5
            // could not fail.
            const Resources::Palette own = Resources::GetColors(UIColors::red);
            Config::DesignSettings::uiOutline = o.outline;
            const Resources::Palette& got = Resources::GetColors(UIColors::red);
            const std::string what =
                std::string(EditionName(edition)) + " outline " + std::to_string(static_cast<int>(o.outline));
            ExpectColor(got[0], o.want, what + " index 0");
            for (size_t i = 1; i < 6; ++i)
                ExpectColor(got[i], own[i], what + " index " + std::to_string(i));
        }
}

TEST(ResourcesGetColors, ReturnsTheOneSharedBuffer)
{
    kittest::DesignGuard guard;
    Config::DesignSettings::version = Version::tavrol;
    Config::DesignSettings::uiOutline = UIDesignOutline::colored;
    Resources::Palette& first = Resources::GetColors(UIColors::blue);
    // Copied out for the same reason: after the next call first[2] is green's front, not blue's.
    const engine::Color blueFront = first[2];
    Resources::Palette& second = Resources::GetColors(UIColors::green);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&first, &Resources::colors);
    EXPECT_NE(first[2], blueFront); // the first caller's colours are overwritten
    ExpectColor(first[2], Of({100, 100, 100}), "green front");
}

TEST(ResourcesGetColors, BlueExampleHasTheExpectedChannels)
{
    kittest::DesignGuard guard;
    Config::DesignSettings::version = Version::tavrol;
    Config::DesignSettings::uiOutline = UIDesignOutline::colored;
    const engine::Color outline = Resources::GetColors(UIColors::blue)[0];
    // Worked by hand: 218 / 60 = 3.633, in the fourth sixth of the colour circle, where red is 0,
    // blue is full and green falls from 1 to 0. Green is 1 - 0.633 = 0.367, or 11/30. The other
    // expected colours come from SA::GetColor() themselves, so a mistake in that conversion could
    // cancel out there but not here.
    ExpectColor(outline, {0.0f, 11.0f / 30.0f, 1.0f, 1.0f}, "218/100/100");
}

TEST(ResourcesTransparentColor, UsesTheTransparentAlphaNotTheColoursOwn)
{
    kittest::DesignGuard guard;
    // The colour's own alpha of 0.9 differs from the 0.3 set below, so the result shows which of
    // the two was used.
    Config::DesignSettings::transparentColor = engine::Color(0.2f, 0.4f, 0.6f, 0.9f);
    Config::DesignSettings::transparentAlpha = 0.3f;
    ExpectColor(Resources::GetTransparentImageColor(), {0.2f, 0.4f, 0.6f, 0.3f}, "transparent");
}

TEST(ResourcesGetColors, AllocatesNothing)
{
    kittest::DesignGuard guard;
    Config::DesignSettings::uiOutline = UIDesignOutline::custom;
    // Nothing but GetColors() may allocate between this reading and the check after the loop, so
    // keep strings, traces and messages out of the loop.
    const int before = allocations;
    for (Version edition : {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker})
    {
        Config::DesignSettings::version = edition;
        for (int c = 0; c < 9; ++c)
            Resources::GetColors(static_cast<UIColors>(c));
    }
    EXPECT_EQ(allocations, before);
    // The language lets a compiler drop a matching new and delete. The volatile pointer forces the
    // block to be really made, or the count could stay at before and fail the last check.
    int* volatile probe = new int(1); // the counter itself works
    delete probe;
    EXPECT_EQ(allocations, before + 1);
}
