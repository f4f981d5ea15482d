/*
 * Counts finishing racers and writes the player's result at the moment the player is counted.
 * Racers arriving later still raise the counter, but the text and crown keep what was shown.
 */
#include "game/race/PlaceScript.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/PlayerScript.h"

std::string PlaceScript::PlaceText(int place)
{
    switch (place)
    {
    case 1:
        return "1st";
    case 2:
        return "2nd";
    case 3:
        return "3rd";
    case 4:
        return "4th";
    default:
        return "";
    }
}

void PlaceScript::OnDestroy()
{
    if (scr == this)
        scr = nullptr;
}

void PlaceScript::AddPlace(PlayerScript& pl)
{
    if (pl.end)
        return; // a racer counts once, however often its car touches the end
    pl.end = true;
    // Raised before the display call: after two opponents the player makes it 3, giving "3rd" and
    // the colour at index 2.
    place += 1;
    if (pl.IsPlayer())
        SetPlace();
}

void PlaceScript::SetPlace()
{
    const std::string text = PlaceText(place);
    if (!text.empty() && txt)
        txt->text = text;
    if (krone && place >= 1 && place <= static_cast<int>(placeColor.size()))
        krone->color = placeColor[place - 1];
}
