#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/config/Enums.h"

namespace engine {
class Text;
}

namespace StandardAssets {

/// Gives a text element the design font, upper case and the design's shadow, before its first frame.
class TextScript : public engine::Component
{
public:
    UIShadow textShadow = UIShadow::ShadowEnabled;
    engine::Ref<engine::Text> text;

    void Init(bool withShadow);
    void AdjustText();

    /// Upper case of a UTF-8 caption: ASCII and the Latin-1 letters (ä to Ä); other bytes unchanged.
    static std::string ToUpper(std::string s);
    /// The UTF-8 bytes of one code point.
    static std::string Utf8(uint32_t codePoint);

protected:
    void OnStart() override { Init(true); }
};

} // namespace StandardAssets
