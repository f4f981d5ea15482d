#include "game/content/RaceHudLook.h"

#include "game/content/ShellScenesUi.h"

namespace content::hud {

namespace {

using ui::Hsv;

// Shared by every edition: a podium reads the same everywhere.
std::array<engine::Color, 4> PlaceColors()
{
    return {Hsv(45, 95, 100), Hsv(215, 10, 88), Hsv(25, 70, 85), Hsv(355, 35, 70)};
}

// Hard-edged arcade: black rims, red plates with a black edge, orange ink, yellow numbers.
HudLook Tavrol()
{
    HudLook l;
    l.inkPos = {-292, 40};
    l.inkWidth = 42;
    l.inkFrame = 6;
    l.trackRadius = 2;
    l.inkFrameColor = engine::Color::Black();
    l.track = Hsv(0, 0, 10, 75);
    l.ink = Hsv(35, 100, 100);
    l.ground = Hsv(100, 90, 95);
    l.warn = Hsv(355, 100, 100);
    l.tick = Hsv(0, 0, 0, 55);
    l.shine = Hsv(0, 0, 100, 28);
    l.marker = engine::Color::White();
    l.markerRim = 3;
    l.markerHeight = 12;
    l.iconInk = engine::Color::White();
    l.captionInk = engine::Color::White();
    l.plate = Hsv(355, 85, 55, 95);
    l.plateRadius = 0;
    l.plateRim = 4;
    l.plateRimColor = engine::Color::Black();
    l.shadow = engine::Color::Black();
    l.shadowOffset = {6, -6};
    l.speed = Hsv(48, 100, 100);
    l.countdownSize = 280;
    l.countdownInk = Hsv(48, 95, 100);
    l.feedbackSize = 84;
    l.tutorialSize = 44;
    l.tutorialInk = Hsv(40, 10, 100);
    l.tutorialPlate = true;
    l.placeBox = {180, 100};
    l.placeSize = 68;
    l.crownPos = {0, 420};
    l.crownSize = {160, 136};
    l.finalPos = {0, 295};
    l.finalSize = 100;
    l.finalInk = engine::Color::White();
    return l;
}

// Soft and round: white pill rims, blue ink, soft shadows, the final place inside the round card.
HudLook Quimsel()
{
    HudLook l;
    l.inkPos = {-290, 40};
    l.inkWidth = 40;
    l.inkFrame = 6;
    l.trackRadius = 20;
    l.inkFrameColor = Hsv(0, 0, 100, 92);
    l.track = Hsv(215, 50, 20, 45);
    l.ink = Hsv(203, 80, 95);
    l.ground = Hsv(140, 65, 90);
    l.warn = Hsv(355, 75, 100);
    l.tick = Hsv(0, 0, 100, 35);
    l.shine = Hsv(0, 0, 100, 35);
    l.marker = engine::Color::White();
    l.markerHeight = 16;
    l.iconInk = Hsv(0, 0, 100);
    l.captionInk = engine::Color::White();
    l.plate = Hsv(215, 70, 35, 85);
    l.shadow = Hsv(215, 70, 15, 35);
    l.shadowOffset = {0, -5};
    l.speed = Hsv(45, 85, 100);
    l.countdownSize = 260;
    l.countdownInk = engine::Color::White();
    l.feedbackSize = 80;
    l.tutorialSize = 48;
    l.tutorialInk = engine::Color::White();
    l.tutorialPlate = true; // white words alone are lost on the bright ground of the first course
    l.placeBox = {170, 92};
    l.placeSize = 60;
    l.crownPos = {-95, 25};
    l.crownSize = {110, 95};
    l.finalPos = {45, 25};
    l.finalSize = 84;
    l.finalInk = Hsv(215, 80, 55);
    return l;
}

// Cards: purple cards with a gold edge under the bar, the place and the words.
HudLook Ardune()
{
    HudLook l;
    l.inkPos = {-288, 40};
    l.inkScale = 0.9f;
    l.inkWidth = 40;
    l.inkFrame = 10;
    l.trackRadius = 12;
    l.inkFrameColor = Hsv(280, 55, 30, 92);
    l.track = Hsv(280, 50, 12, 85);
    l.ink = Hsv(45, 85, 100);
    l.ground = Hsv(150, 80, 85);
    l.warn = Hsv(355, 75, 95);
    l.tick = Hsv(50, 20, 100, 30);
    l.shine = Hsv(0, 0, 100, 25);
    l.marker = Hsv(50, 20, 100);
    l.markerHeight = 14;
    l.iconInk = Hsv(50, 60, 100);
    l.captionInk = Hsv(50, 20, 100);
    l.plate = Hsv(280, 55, 30, 92);
    l.plateRadius = 18;
    l.plateRim = 3;
    l.plateRimColor = Hsv(50, 60, 100);
    l.shadow = Hsv(280, 60, 12, 80);
    l.shadowOffset = {0, -7};
    l.speed = Hsv(50, 60, 100);
    l.countdownSize = 240;
    l.countdownInk = Hsv(50, 60, 100);
    l.feedbackSize = 72;
    l.feedbackPlate = true;
    l.tutorialSize = 40;
    l.tutorialInk = Hsv(50, 20, 100);
    l.tutorialPlate = true;
    l.placeBox = {180, 100};
    l.placeSize = 60;
    l.finalCardPos = {0, 150};
    l.finalCard = {300, 290};
    l.crownPos = {0, 215};
    l.crownSize = {130, 112};
    l.finalPos = {0, 95};
    l.finalSize = 96;
    l.finalInk = Hsv(50, 20, 100);
    return l;
}

// Quiet: a thin white line of ink, no rims, faint pills under the place and the first words, small words
// with a soft shadow.
HudLook Pelsker()
{
    HudLook l;
    l.inkPos = {-322, 40};
    l.inkScale = 0.8f;
    l.inkWidth = 14;
    l.inkFrame = 0;
    l.trackRadius = 7;
    l.glowSize = 8;
    l.inkFrameColor = Hsv(210, 15, 12, 85);
    l.track = Hsv(210, 15, 12, 40);
    l.ink = Hsv(0, 0, 97);
    l.ground = Hsv(150, 45, 92);
    l.warn = Hsv(0, 65, 100);
    l.tick = Hsv(210, 15, 12, 45);
    l.shine = engine::Color::Clear();
    l.marker = Hsv(0, 0, 97);
    l.markerHeight = 5;
    l.iconPlate = false;
    l.iconInk = Hsv(0, 0, 97);
    l.captionInk = Hsv(0, 0, 97);
    l.plate = Hsv(210, 15, 12, 60);
    l.shadow = Hsv(210, 40, 10, 55);
    l.shadowOffset = {0, -5};
    l.speedPos = {20, -585};
    l.speedSize = {360, 10};
    l.speed = Hsv(0, 0, 97);
    l.countdownSize = 190;
    l.countdownInk = Hsv(0, 0, 97);
    l.feedbackSize = 60;
    l.tutorialSize = 34;
    l.tutorialInk = Hsv(0, 0, 97);
    l.tutorialPlate = true;
    l.placePos = {270, 360};
    l.placeBox = {150, 80};
    l.placePlate = true; // a silver "2nd" is lost on a pale sky without its dark pill
    l.placeSize = 56;
    l.crownPos = {-80, 50};
    l.crownSize = {84, 72};
    l.finalPos = {35, 50};
    l.finalSize = 64;
    l.finalInk = Hsv(0, 0, 97);
    return l;
}

} // namespace

const HudLook& LookOf(StandardAssets::Version edition)
{
    static const std::array<HudLook, 4> looks = [] {
        std::array<HudLook, 4> made{Tavrol(), Quimsel(), Ardune(), Pelsker()};
        for (HudLook& l : made)
            l.placeColors = PlaceColors();
        return made;
    }();
    const int i = static_cast<int>(edition);
    return looks[static_cast<size_t>(i >= 0 && i <= 3 ? i : 1)];
}

} // namespace content::hud
