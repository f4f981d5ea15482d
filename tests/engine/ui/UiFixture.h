#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessEngine.h"
#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A headless engine with one overlay canvas; helpers place interface objects in reference units.
// One exists at a time: table tests make a fresh one per case.
struct UiWorld
{
    engine::HeadlessEngine headless;
    engine::Scene& scene = headless.ActiveScene();
    engine::SceneObject& canvasObject = MakeCanvas("Canvas", 0);

    engine::SceneObject& MakeCanvas(const std::string& name, int sortingOrder, float scaleFactor = 1.0f)
    {
        engine::SceneObject& o = scene.Create(name);
        engine::Canvas& c = o.Add<engine::Canvas>();
        c.sortingOrder = sortingOrder;
        c.scaleFactor = scaleFactor;
        return o;
    }

    // An object at `pos` (pivot and anchors at the lower-left corner) of `size`, under `parent`.
    engine::SceneObject& Box(const std::string& name, engine::SceneObject& parent, glm::vec2 pos,
                             glm::vec2 size)
    {
        engine::SceneObject& o = scene.Create(name, parent);
        auto& rt = o.Add<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return o;
    }

    engine::Image& ImageBox(const std::string& name, engine::SceneObject& parent, glm::vec2 pos,
                            glm::vec2 size)
    {
        return Box(name, parent, pos, size).Add<engine::Image>();
    }
};

class UiFixture : public ::testing::Test, public UiWorld
{
};

inline void ExpectRect(const engine::Rect& got, const engine::Rect& want, float tolerance = 1e-3f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}
