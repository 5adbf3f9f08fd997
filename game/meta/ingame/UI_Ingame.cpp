#include "game/meta/ingame/UI_Ingame.h"

#include "engine/ui/TextFormat.h"
#include "game/frame/Facade.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/Helper.h"

namespace game {

void ConditionVisibleCheck::Check(const UIEventPlayerState& playerState) {
    const bool show = !condition || condition->IsDone(playerState);
    for (const auto& object : objects)
        if (engine::GameObject* o = object.Get()) o->SetActive(show);
}

void UI_Ingame::Start() {
    playerState->RegisterEvents();
    _updateContentToken = playerState->OnStateChange.Add([this] { UpdateContent(); });
    UpdateContent();
    Messenger::AddListener<UIEvent_PlayerDamaged>(MessageHandler::Of(this, &UI_Ingame::OnPlayerDamaged));
    if (engine::CanvasGroup* flash = _playerDamageCG.Get()) flash->alpha = 0.0f;
    UpdateTutorHands();
}

void UI_Ingame::OnDestroy() {
    playerState->UnregisterEvents();
    playerState->OnStateChange.Remove(_updateContentToken);
    Messenger::RemoveListener<UIEvent_PlayerDamaged>(MessageHandler::Of(this, &UI_Ingame::OnPlayerDamaged));
}

void UI_Ingame::Update() {
    if (const Vehicle* vehicle = playerState->Vehicle.Get())
        if (engine::Text* speed = _speedTxt.Get()) speed->SetText(engine::Format("{0:f1}", vehicle->Speed() * 3.6f));
    TutorialState& tutorial = Facade::State().TutorialState;
    const engine::Joystick* tool = ToolJoystickBottom.Get();
    if (!tutorial.IsTutorIngame2Completed && tool && tool->IsPressed()) {
        tutorial.IsTutorIngame2Completed = true;
        UpdateTutorHands();
    }
}

void UI_Ingame::UpdateContent() {
    for (ConditionVisibleCheck& check : conditionVisibility) check.Check(*playerState);
}

void UI_Ingame::UpdateTutorHands() {
    const TutorialState& tutorial = Facade::State().TutorialState;
    if (engine::GameObject* hand = tutorHand1.Get()) hand->SetActive(!tutorial.IsClickSelectObjectCompleted);
    if (engine::GameObject* hand = tutorHand2.Get())
        hand->SetActive(tutorial.IsClickSelectObjectCompleted && !tutorial.IsTutorIngame2Completed);
}

void UI_Ingame::OnPlayerDamaged() {
    // Each hit runs its own flash; the later one wins the frames they share.
    StartRoutine(Helper::Crt(_playerDamageTime, [this](float progress) {
        if (engine::CanvasGroup* flash = _playerDamageCG.Get()) flash->alpha = _playerDamageAlpha.Evaluate(progress);
    }));
}

}  // namespace game
