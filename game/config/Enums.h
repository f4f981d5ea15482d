#pragma once

#include <cstdint>

// The design vocabulary of the interface. Every value is stored as a 32-bit integer, numbered from 0 in
// the order below; designers' settings and saved configurations depend on that order, so only append.
namespace StandardAssets {

enum class UIColors : int32_t
{
    blue,
    gold,
    green,
    red,
    purple,
    orange,
    pink,
    grey,
    dark
};

enum class UIShapeDesign : int32_t
{
    round,
    rounded,
    edge
};

enum class UIColorDesign : int32_t
{
    mono,
    inner,
    outer
};

enum class UIDesignOutline : int32_t
{
    white,
    colored,
    black,
    green,
    red,
    blue,
    gold,
    custom,
    bluegrey
};

enum class UIFont : int32_t
{
    Heavitas,
    Valken,
    Tommy,
    Titan,
    Sans
};

enum class UIIcon : int32_t
{
    Lock,
    Ad,
    Shop,
    Settings,
    Sound,
    Haptic,
    Back,
    Restart,
    Alert,
    x
};

enum class UIButtonSize : int32_t
{
    XSmall,
    Small,
    Medium,
    Large,
    Round,
    SmallIcon
};

enum class UIVFX : int32_t
{
    none,
    gloss,
    glow
};

enum class UIShadow : int32_t
{
    ShadowEnabled,
    None
};

enum class UIType : int32_t
{
    Button,
    Panel
};

enum class Version : int32_t
{
    tavrol,
    quimsel,
    ardune,
    pelsker
};

enum class BackgroundColor : int32_t
{
    linear,
    drittel
};

enum class AnimationStyle : int32_t
{
    Fade,
    Popup,
    PopupUpOnly
};

enum class UIEndPanelDesign : int32_t
{
    round,
    bar,
    without
};

enum class EndOutcome : int32_t
{
    Win,
    Lose,
    Bonus
};

enum class StagePointDesign : int32_t
{
    round,
    diagonal
};

enum class CanvasType : int32_t
{
    None,
    Game,
    Menu,
    Settings,
    Level,
    Coins
};

} // namespace StandardAssets
