/*
 * Writes the countdown and the round clock into their labels.
 */
#include "game/world/hideandseek/UI_HS_Ingame.h"

#include "game/frame/utils/Helper.h"
#include "game/frame/utils/TimeFormat.h"

#include <string>

namespace game {

void UI_HS_Ingame::StartTimer(float seconds) {
    engine::Text* label = startTimer.Get();
    if (!label) return;
    // Only exactly 0 hides the label: 0.4 still shows as "0", while 2.5 shows as "2" and 3.5 as
    // "4".
    Helper::SafeSetActive(label->GetGameObject(), seconds != 0.0f);
    label->SetText(std::to_string(RoundHalfToEven(seconds)));
}

void UI_HS_Ingame::GameTimer(float seconds) {
    if (engine::Text* label = gameTimer.Get()) label->SetText(FormatMinutesSeconds(seconds));
}

}  // namespace game
