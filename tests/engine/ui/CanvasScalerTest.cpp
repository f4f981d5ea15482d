/*
 * Checks the factor by which a canvas scales its contents, for many screen sizes and matching
 * modes and for canvases inside canvases. The tests change the scaler or the screen and read the
 * factor straight away, with no frame in between. They also compare the resulting rectangles in
 * screen pixels, so a right factor that isn't applied to the children fails as well.
 */
#include <cmath>

#include "UiFixture.h"

using engine::CanvasScaler;

namespace {

// One screen and scaler setting with the factor it should give.
struct ScaleCase
{
    const char* what;
    int width, height;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float want;
};

} // namespace

using CanvasScaling = UiFixture;

TEST_F(CanvasScaling, ScalesWithScreenSizeFromThePortraitReference)
{
    using M = CanvasScaler::ScreenMatchMode;
    // The reference is 720 x 1280. A 1920 x 1080 screen is 1920 / 720 = 2.667 times as wide and
    // 1080 / 1280 = 0.84375 times as high; expand takes the smaller ratio, shrink the larger, and
    // halfway gives sqrt(2.667 * 0.84375) = 1.5.
    const ScaleCase cases[] = {
        {"reference screen, match width", 720, 1280, M::MatchWidthOrHeight, 0.0f, 1.0f},
        {"reference screen, match height", 720, 1280, M::MatchWidthOrHeight, 1.0f, 1.0f},
        {"1080 x 1920, match width", 1080, 1920, M::MatchWidthOrHeight, 0.0f, 1.5f},
        {"1080 x 1920, match height", 1080, 1920, M::MatchWidthOrHeight, 1.0f, 1.5f},
        {"wide 1920 x 1080, match width", 1920, 1080, M::MatchWidthOrHeight, 0.0f, 1920.0f / 720.0f},
        {"wide 1920 x 1080, match height", 1920, 1080, M::MatchWidthOrHeight, 1.0f, 1080.0f / 1280.0f},
        // Halfway in log space: the geometric mean of 2.667 and 0.84375.
        {"wide 1920 x 1080, halfway", 1920, 1080, M::MatchWidthOrHeight, 0.5f, 1.5f},
        {"match beyond 1 counts as 1", 1920, 1080, M::MatchWidthOrHeight, 3.0f, 1080.0f / 1280.0f},
        {"wide, expand keeps the reference inside", 1920, 1080, M::Expand, 0.0f, 1080.0f / 1280.0f},
        {"wide, shrink covers the screen", 1920, 1080, M::Shrink, 0.0f, 1920.0f / 720.0f},
        {"minimised window: no scaling", 0, 0, M::MatchWidthOrHeight, 0.0f, 1.0f},
    };
    CanvasScaler& scaler = canvasObject.Add<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    const engine::Canvas& canvas = *canvasObject.Get<engine::Canvas>();
    engine::RectTransform& full = *Box("full", canvasObject, {0, 0}, {0, 0}).Get<engine::RectTransform>();
    full.Stretch();
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        headless.GetEngine().screen = {c.width, c.height, 160.0f};
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.want, 1e-4f);
        // A screen without size has no area to cover, so only its factor is checked.
        if (c.width > 0)
        {
            // The canvas is the screen in reference units, so a stretched child covers the screen.
            EXPECT_NEAR(canvas.ReferenceSize().x, static_cast<float>(c.width) / c.want, 1e-2f);
            ExpectRect(full.WorldRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)},
                       1e-2f);
        }
    }
}

TEST_F(CanvasScaling, ConstantPixelSizeUsesItsFactorAndNestedCanvasesUseTheTopOne)
{
    CanvasScaler& scaler = canvasObject.Add<CanvasScaler>();
    scaler.scaleFactor = 2.0f;
    engine::SceneObject& inner = scene.Create("inner", canvasObject);
    engine::Canvas& nested = inner.Add<engine::Canvas>();
    nested.scaleFactor = 5.0f; // ignored: the top canvas decides
    EXPECT_FLOAT_EQ(nested.ScaleFactor(), 2.0f);
    engine::SceneObject& box = Box("box", inner, {10, 10}, {50, 50});
    // Position and size are both doubled: 10 becomes 20 and 50 becomes 100.
    ExpectRect(box.Get<engine::RectTransform>()->WorldRect(), {20, 20, 100, 100});

    // With the scaler off, the top canvas's own factor of 1 applies; the 5 on the nested one still
    // counts for nothing.
    scaler.SetEnabled(false); // back to the canvas's own factor
    EXPECT_FLOAT_EQ(nested.ScaleFactor(), 1.0f);
}
