/*
 * Lays a spline in the active scene of an engine it holds. MakeSpline sets the mode and sample
 * rate before the points and builds at once, so a test can read the curve before any frame has
 * run.
 */
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Scene.h"
#include "engine/spline/SplineComputer.h"

// A headless engine (1/60 s frames) with helpers to lay a spline through points.
struct SplineFixture
{
    engine::HeadlessEngine headless;

    engine::Scene& scene() { return headless.ActiveScene(); }

    engine::SplineComputer& MakeSpline(const std::vector<glm::vec3>& points,
                                       engine::SplineUpdateMode mode = engine::SplineUpdateMode::Auto,
                                       int sampleRate = 10)
    {
        engine::SplineComputer& spline = scene().Create("Road").Add<engine::SplineComputer>();
        spline.updateMode = mode;
        spline.SetSampleRate(sampleRate);
        for (size_t i = 0; i < points.size(); ++i)
            spline.SetPoint(static_cast<int>(i), engine::SplinePoint::At(points[i]));
        // An empty list stays unbuilt, so a test can lay the points itself later.
        if (!points.empty())
            spline.RebuildImmediate();
        return spline;
    }
};
