#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

/// How a surface is drawn: named colour and float properties plus a few switches. Every material has
/// "_Color" (white unless set) and "_EmissionColor" (black unless set); the emission colour only shows
/// when `emission` is on. Shared between renderers through shared_ptr: changing it changes all of them.
class Material
{
public:
    std::string name;
    std::shared_ptr<Texture> mainTexture; ///< null: untextured
    bool emission = false;                ///< adds "_EmissionColor" to the lit colour
    bool transparent = false;             ///< alpha-blended, drawn after the opaque ones
    bool doubleSided = false;             ///< no back-face culling
    bool unlit = false;                   ///< colour and texture as they are, no lighting

    Material() = default;
    explicit Material(std::string materialName, Color color = Color::White());

    void SetColor(std::string_view property, const Color& color);
    /// The colour under `property`; an unknown property reads as black, like an unset shader value.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const; ///< 0 when never set
    /// "_Color", "_EmissionColor" and "_MainTex" always; anything set before.
    bool HasProperty(std::string_view property) const;

    /// Shorthands for "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    const std::map<std::string, Color, std::less<>>& Colors() const { return colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats; }

private:
    std::map<std::string, Color, std::less<>> colors{{"_Color", Color::White()},
                                                     {"_EmissionColor", Color::Black()}};
    std::map<std::string, float, std::less<>> floats;
};

} // namespace engine
