#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A sprite (or a plain rectangle when `sprite` is null), tinted by `color`: whole, nine-sliced, or
/// filled partly by `fillAmount`.
class Image : public Graphic
{
public:
    /// A fill amount: kept within 0..1 whatever is assigned, read as a plain float.
    class UnitFloat
    {
    public:
        UnitFloat(float v = 0.0f) : value(Clamp(v)) {} // implicit: `image.fillAmount = 0.5f;`
        UnitFloat& operator=(float v)
        {
            value = Clamp(v);
            return *this;
        }
        UnitFloat& operator+=(float d) { return *this = value + d; }
        UnitFloat& operator-=(float d) { return *this = value - d; }
        operator float() const { return value; }

    private:
        static float Clamp(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; } // NaN reads as 0
        float value;
    };

    enum class Type
    {
        Simple,
        Sliced,
        Filled,
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360,
    };
    // Values of fillOrigin for each fill method.
    struct OriginHorizontal
    {
        enum : int
        {
            Left,
            Right
        };
    };
    struct OriginVertical
    {
        enum : int
        {
            Bottom,
            Top
        };
    };
    struct Origin90
    {
        enum : int
        {
            BottomLeft,
            TopLeft,
            TopRight,
            BottomRight
        };
    };
    struct Origin180
    {
        enum : int
        {
            Bottom,
            Left,
            Top,
            Right
        };
    };
    struct Origin360
    {
        enum : int
        {
            Bottom,
            Right,
            Top,
            Left
        };
    };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;          ///< one of the Origin... values of fillMethod
    UnitFloat fillAmount = 1.0f; ///< 0..1: clamped when set
    bool fillClockwise = true;   ///< radial fills only
    bool preserveAspect = false; ///< Simple and Filled: shrink to the sprite's aspect, centred
    bool fillCenter = true;      ///< Sliced: draw the middle part

    /// The part of `rect` actually drawn: all of it, or the centred sprite-aspect part for preserveAspect.
    Rect DrawRect(const Rect& rect) const;
    /// The filled shape as triangles (three points each) in 0..1 across the drawn rectangle, origin
    /// bottom left. A Simple or Sliced image gives the whole square; nothing filled gives no triangles.
    std::vector<glm::vec2> FillTriangles() const;
};

} // namespace engine
