/*
 * Turns an edition into a complete set of design values and loads that set into the static
 * configuration. PresetOf builds the set from the defaults in DesignPreset and changes only what
 * differs, without reading or writing shared state. SelectEdition writes the result to
 * DesignVersion first, then copies it from there into DesignSettings and AnimationSettings. These
 * are plain assignments that notify nobody, so a value read before the call stays as it was read.
 */
#include "game/config/Config.h"

namespace StandardAssets {

// A field that a case leaves out keeps its DesignPreset default: ardune sets no backgroundColor
// and so stays linear. Changing a default therefore also changes each edition that does not
// override it.
DesignPreset Config::PresetOf(Version edition)
{
    DesignPreset p; // quimsel: soft round pills, white outline
    // Set ahead of the switch because the default is quimsel; without it the other editions would
    // carry their own look under quimsel's version.
    p.version = edition;
    switch (edition)
    {
    case Version::tavrol: // hard-edged arcade: black outlines, bars, thirds
        p.uiShapeDesign = UIShapeDesign::edge;
        p.uiColorDesign = UIColorDesign::mono;
        p.uiOutline = UIDesignOutline::black;
        p.uiFont = UIFont::Heavitas;
        p.uiEndPanelDesign = UIEndPanelDesign::bar;
        p.stagePointDesign = StagePointDesign::diagonal;
        p.animationPopupListActive = true;
        p.animationStyle = AnimationStyle::Popup;
        p.backgroundColor = BackgroundColor::drittel;
        p.textShadow = true;
        p.buttonScaling = 1.0f;
        p.sideScaling = 0.15f;
        break;
    // Nothing to override, since the defaults are this edition's design.
    case Version::quimsel:
        break;
    case Version::ardune: // rounded, outer colour, coloured outline, fades
        p.uiShapeDesign = UIShapeDesign::rounded;
        p.uiColorDesign = UIColorDesign::outer;
        p.uiOutline = UIDesignOutline::colored;
        p.uiFont = UIFont::Titan;
        p.uiEndPanelDesign = UIEndPanelDesign::round;
        p.animationStyle = AnimationStyle::Fade;
        p.textShadow = true;
        p.buttonScaling = 0.95f;
        p.sideScaling = 0.05f;
        break;
    case Version::pelsker: // flat and quiet: blue-grey outline, no backing
        p.uiShapeDesign = UIShapeDesign::rounded;
        p.uiColorDesign = UIColorDesign::mono;
        p.uiOutline = UIDesignOutline::bluegrey;
        p.uiFont = UIFont::Sans;
        p.uiEndPanelDesign = UIEndPanelDesign::bar;
        p.stagePointDesign = StagePointDesign::diagonal;
        p.animationPopupListActive = true;
        p.backgroundColor = BackgroundColor::drittel;
        p.buttonScaling = 0.8f;
        p.buttonBackground = false;
        break;
    }
    return p;
}

void Config::SelectEdition(Version edition)
{
    // Built afresh from the defaults, so nothing of an earlier selection carries over.
    const DesignPreset p = PresetOf(edition);
    // A field added to DesignPreset needs a line here and one in the copies below, or it keeps its
    // previous value after a switch.
    DesignVersion::version = p.version;
    DesignVersion::uiShapeDesign = p.uiShapeDesign;
    DesignVersion::uiColorDesign = p.uiColorDesign;
    DesignVersion::uiOutline = p.uiOutline;
    DesignVersion::uiFont = p.uiFont;
    DesignVersion::uiEndPanelDesign = p.uiEndPanelDesign;
    DesignVersion::stagePointDesign = p.stagePointDesign;
    // No case overrides this colour, so it is black for every edition.
    DesignVersion::transparentColor = p.transparentColor;
    DesignVersion::animationPopupListActive = p.animationPopupListActive;
    DesignVersion::animationStyle = p.animationStyle;
    DesignVersion::backgroundColor = p.backgroundColor;
    DesignVersion::textShadow = p.textShadow;
    DesignVersion::buttonScaling = p.buttonScaling;
    DesignVersion::sideScaling = p.sideScaling;
    DesignVersion::buttonBackground = p.buttonBackground;

    // The same copies static initialisation takes; the fields DesignSettings owns keep their values.
    DesignSettings::uiShapeDesign = DesignVersion::uiShapeDesign;
    DesignSettings::uiColorDesign = DesignVersion::uiColorDesign;
    DesignSettings::uiOutline = DesignVersion::uiOutline;
    DesignSettings::uiFont = DesignVersion::uiFont;
    DesignSettings::transparentColor = DesignVersion::transparentColor;
    DesignSettings::uiEndPanelDesign = DesignVersion::uiEndPanelDesign;
    DesignSettings::stagePointDesign = DesignVersion::stagePointDesign;
    DesignSettings::version = DesignVersion::version;
    DesignSettings::backgroundColor = DesignVersion::backgroundColor;
    DesignSettings::textShadow = DesignVersion::textShadow;
    // For pelsker, 0.8 replaces the default 0.875 in DesignVersion above and arrives here from
    // there.
    DesignSettings::buttonScaling = DesignVersion::buttonScaling;
    DesignSettings::sideScaling = DesignVersion::sideScaling;
    DesignSettings::buttonBackground = DesignVersion::buttonBackground;
    // Only these two animation values depend on the edition; speeds and popup scales stay shared.
    AnimationSettings::animationPopupListActive = DesignVersion::animationPopupListActive;
    AnimationSettings::animationStyle = DesignVersion::animationStyle;
}

} // namespace StandardAssets
