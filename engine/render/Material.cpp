/*
 * Keeps colours and floats in two separate maps by property name; setters overwrite or insert,
 * getters fall back to a default without adding an entry.
 */
#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::string materialName, Color color) : name(std::move(materialName))
{
    SetColor("_Color", color);
}

void Material::SetColor(std::string_view property, const Color& color)
{
    // The map's std::less<> compares a string_view directly, so a std::string is built only for a
    // new property.
    auto it = colors.find(property);
    if (it != colors.end())
        it->second = color;
    else
        colors.emplace(std::string(property), color);
}

Color Material::GetColor(std::string_view property) const
{
    auto it = colors.find(property);
    return it != colors.end() ? it->second : Color::Black();
}

void Material::SetFloat(std::string_view property, float value)
{
    auto it = floats.find(property);
    if (it != floats.end())
        it->second = value;
    else
        floats.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const
{
    auto it = floats.find(property);
    return it != floats.end() ? it->second : 0.0f;
}

bool Material::HasProperty(std::string_view property) const
{
    // The texture lives outside both maps, so its name counts even while mainTexture is null.
    return property == "_MainTex" || colors.find(property) != colors.end() ||
           floats.find(property) != floats.end();
}

} // namespace engine
