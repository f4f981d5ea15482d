#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "game/config/Enums.h"

// How the race interface looks in each edition. Positions are reference units from the centre of the
// 720 x 1280 game screen; everything stays under y 420, clear of the level caption and the stage points.
namespace content::hud {

struct HudLook
{
    // Ink bar: a vertical tube on the left, 420 marker units long before `inkScale`.
    glm::vec2 inkPos{-290, 40};
    float inkScale = 1.0f;
    float inkWidth = 40.0f;
    float inkFrame = 6.0f;     // rim around the track, 0 for none
    float trackRadius = 20.0f; // also the speed bar's, as far as its height allows
    float glowSize = 10.0f;    // how far the on-ground glow reaches past the rim
    engine::Color inkFrameColor;
    engine::Color track;  // the empty tube
    engine::Color ink;    // the ink left
    engine::Color ground; // ink and glow while the draw point is on ground: drawing is free there
    engine::Color warn;   // the flash when ink is spent
    engine::Color tick;   // quarter marks
    engine::Color shine;  // a highlight down the tube, alpha 0 for none
    engine::Color marker;
    float markerRim = 0.0f;
    float markerHeight = 14.0f;
    bool iconPlate = true; // the drop and the bolt stand on a plate
    engine::Color iconInk;
    engine::Color captionInk;

    // Plates under texts and icons.
    engine::Color plate;
    float plateRadius = -1.0f; // -1: half the height, a pill
    float plateRim = 0.0f;
    engine::Color plateRimColor;
    engine::Color shadow;          // text shadow, alpha 0 for none
    glm::vec2 shadowOffset{0, -6}; // at a font size of 100

    // Speed bar: horizontal, at the bottom.
    glm::vec2 speedPos{30, -560};
    glm::vec2 speedSize{400, 30};
    engine::Color speed;

    glm::vec2 countdownPos{0, 140};
    int countdownSize = 250;
    engine::Color countdownInk;

    glm::vec2 feedbackPos{0, 200}; // under the place display: both show while driving
    int feedbackSize = 80;
    bool feedbackPlate = false;

    glm::vec2 tutorialPos{0, -400};
    int tutorialSize = 48;
    engine::Color tutorialInk;
    bool tutorialPlate = false;

    glm::vec2 placePos{255, 345};
    glm::vec2 placeBox{180, 96};
    bool placePlate = true;
    int placeSize = 64;

    // Final place on the win panel.
    glm::vec2 finalCardPos{0, 0};
    glm::vec2 finalCard{0, 0}; // x 0: no card of its own
    glm::vec2 crownPos{0, 390};
    glm::vec2 crownSize{150, 128};
    glm::vec2 finalPos{0, 290};
    int finalSize = 96;
    engine::Color finalInk;

    std::array<engine::Color, 4> placeColors; // 1st..4th: gold, silver, bronze, and a muted red
};

/// The look of an edition; a value outside the four gives quimsel's, like the shell's screens.
const HudLook& LookOf(StandardAssets::Version edition);

} // namespace content::hud
