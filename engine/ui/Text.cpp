/*
 * Turns a text's nine-way alignment into a horizontal and a vertical fraction, each read from the
 * anchor alone, with y growing upwards.
 */
#include "engine/ui/Text.h"

namespace engine {

float Text::AlignX(TextAnchor anchor)
{
    switch (anchor)
    {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        return 0.0f;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return 0.5f;
    // The three Right anchors land here, as would a value outside the enum.
    default:
        return 1.0f;
    }
}

float Text::AlignY(TextAnchor anchor)
{
    switch (anchor)
    {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
        return 1.0f;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return 0.5f;
    default:
        return 0.0f;
    }
}

} // namespace engine
