#pragma once
/// The hide-and-seek end screen: the result of the round from the player's side, and the
/// continue button that leads to the next round.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/world/hideandseek/HideAndSeekRoomGoalsHud.h"
#include "game/world/hideandseek/SurvivorInfosPanel.h"

#include <functional>
#include <string>

namespace game {

class HideAndSeekSharedData;

/// The monster's result: a win with at least half the survivors dead, else time is up.
class UI_HS_MonsterEndGamePanel : public engine::Component {
public:
    std::string _winText = "You Won!";
    std::string _timeIsUpText = "Time Is Up!";
    engine::ObjRef<engine::Text> _reasonText;
    /// The round's survivors, the killed ones marked.
    engine::ObjRef<SurvivorInfosPanel> _survivorInfosPanel;

    void SetContent(const HideAndSeekSharedData& sharedData);

    template <class V>
    void Visit(V& v) {
        v("_winText", _winText);
        v("_timeIsUpText", _timeIsUpText);
        v("_reasonText", _reasonText);
        v("_survivorInfosPanel", _survivorInfosPanel);
    }
};

/// The survivor's result: lost by dying, time up, won by escaping with every goal done.
class UI_HS_SurvivorEndGamePanel : public engine::Component {
public:
    std::string _winText = "You Won!";
    std::string _timeIsUpText = "Time Is Up!";
    std::string _loseText = "You Lose!";
    engine::ObjRef<engine::Text> _reasonText;
    /// The round's goals, the done ones marked.
    engine::ObjRef<HideAndSeekRoomGoalsHud> _goals;

    void SetContent(const HideAndSeekSharedData& sharedData);

    template <class V>
    void Visit(V& v) {
        v("_winText", _winText);
        v("_timeIsUpText", _timeIsUpText);
        v("_loseText", _loseText);
        v("_reasonText", _reasonText);
        v("_goals", _goals);
    }
};

class UI_HS_EndGame : public UIComponent {
public:
    engine::ObjRef<UI_HS_MonsterEndGamePanel> _monsterPanel;
    engine::ObjRef<UI_HS_SurvivorEndGamePanel> _survivorPanel;
    engine::ObjRef<engine::Button> _continueButton;
    /// Set by the scenario.
    std::function<void()> OnContinue;

    bool IsPopup() const override { return true; }

    /// The panel of the player's role, filled and shown; the other one hidden.
    void SetContent(const HideAndSeekSharedData& sharedData);
    /// The scenario's continue, then the screen hides.
    void OnButton_Continue();

    void Start() override;
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("_monsterPanel", _monsterPanel);
        v("_survivorPanel", _survivorPanel);
        v("_continueButton", _continueButton);
    }

private:
    engine::ListenerList<>::Token _continueToken = 0;
};

}  // namespace game
