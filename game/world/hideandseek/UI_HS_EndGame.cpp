/*
 * Shows the round's result for the side the player took. SetContent picks the monster's or the
 * survivor's panel by gameType, fills it from the shared round progress and hides the other. The
 * continue button calls the scenario's OnContinue and then hides the screen.
 */
#include "game/world/hideandseek/UI_HS_EndGame.h"

#include "engine/scene/GameObject.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/HideAndSeekData.h"

namespace game {

void UI_HS_MonsterEndGamePanel::SetContent(const HideAndSeekSharedData& sharedData) {
    const HideAndSeekRoomProgressData& progress = sharedData.RoomProgressData;
    // Dividing as double keeps the half of an odd count: with 5 survivors 2.5 are needed, so 2
    // kills lose and 3 win. With no survivors, 0 <= 0 counts as won.
    const bool won = static_cast<double>(progress.SurvivorInfos.size()) / 2.0 <= progress.KilledSurvivorCount;
    if (engine::Text* label = _reasonText.Get()) label->SetText(won ? _winText : _timeIsUpText);
    if (SurvivorInfosPanel* panel = _survivorInfosPanel.Get()) panel->SetContent(progress.SurvivorInfos);
}

void UI_HS_SurvivorEndGamePanel::SetContent(const HideAndSeekSharedData& sharedData) {
    const HideAndSeekRoomProgressData& progress = sharedData.RoomProgressData;
    // The order decides when several flags are set: death outranks time up, and time up outranks
    // finished goals. With none set the round reads as lost.
    const std::string& reason = progress.IsDead              ? _loseText
                                : progress.TimeIsUp          ? _timeIsUpText
                                : progress.AllGoalsCompleted ? _winText
                                                             : _loseText;
    if (engine::Text* label = _reasonText.Get()) label->SetText(reason);
    if (HideAndSeekRoomGoalsHud* goals = _goals.Get()) goals->SetContent(progress.Goals);
}

void UI_HS_EndGame::Start() {
    if (engine::Button* button = _continueButton.Get())
        _continueToken = button->onClick.AddListener([this] { OnButton_Continue(); });
}

void UI_HS_EndGame::OnDestroy() {
    // The listener holds a bare this, so it must not outlive the screen.
    if (engine::Button* button = _continueButton.Get()) button->onClick.RemoveListener(_continueToken);
}

void UI_HS_EndGame::SetContent(const HideAndSeekSharedData& sharedData) {
    const bool seek = sharedData.gameType == GameType::SEEK;
    UI_HS_MonsterEndGamePanel* monster = _monsterPanel.Get();
    UI_HS_SurvivorEndGamePanel* survivor = _survivorPanel.Get();
    // Filled before it is activated, so the panel does not appear with an earlier round's result.
    if (seek && monster) monster->SetContent(sharedData);
    if (!seek && survivor) survivor->SetContent(sharedData);
    Helper::SafeSetActive(monster ? monster->GetGameObject() : nullptr, seek);
    Helper::SafeSetActive(survivor ? survivor->GetGameObject() : nullptr, !seek);
}

void UI_HS_EndGame::OnButton_Continue() {
    if (OnContinue) OnContinue();
    Hide();
}

}  // namespace game
