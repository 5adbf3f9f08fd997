/*
 * Joins a fixture to screens that record themselves: UITest points g_screenTrace at its own
 * ScreenTrace for the length of a test, and the screens' callbacks append to it through
 * TraceScreen. A test makes its templates first and hands them to BootUI, which registers the
 * scene, boots it, runs one frame and only then sets UI. Until that call UI is null, so
 * BlackImageOn and anything else that uses it must come later.
 */
#pragma once
// A scene with a screen canvas (800 x 600 at scale 1), its screen manager with a normal and a
// popup holder and a black image, the game stopper, and screen templates of a few test kinds
// that record their OnShow and OnHide with the frame number.
#include "engine/app/Application.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestSupport.h"
#include "game/frame/ui/UIMain.h"

#include <string>
#include <vector>

namespace game::test {

// Points into the running fixture and is null outside a test; TraceScreen then drops the entry
// instead of writing to a vector that no longer exists.
inline std::vector<std::string>* g_screenTrace = nullptr;

inline void TraceScreen(const engine::Component& c, const char* step) {
    if (g_screenTrace)
        g_screenTrace->push_back(c.Name() + "." + step + "@" + std::to_string(engine::Time::FrameCount()));
}

class TestScreen : public UIComponent {
public:
    void OnShow() override { TraceScreen(*this, "OnShow"); }
    void OnHide() override { TraceScreen(*this, "OnHide"); }
};
class BannerScreen : public TestScreen {
public:
    bool CanShowAdsBanner() const override { return true; }
};
class TestPopup : public TestScreen {
public:
    bool IsPopup() const override { return true; }
};
// Adds nothing of its own; it lets tests tell a lookup that accepts derived types from one that
// wants the exact type.
class DerivedPopup : public TestPopup {};

class UITest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Bases are registered before the kinds that name them as their parent, following the C++
        // inheritance.
        engine::RegisterComponent<TestScreen, UIComponent>("TestScreen");
        engine::RegisterComponent<BannerScreen, TestScreen>("BannerScreen");
        engine::RegisterComponent<TestPopup, TestScreen>("TestPopup");
        engine::RegisterComponent<DerivedPopup, TestPopup>("DerivedPopup");
        engine::Screen::SetResolution(800, 600, false);
        g_screenTrace = &ScreenTrace;
    }
    void TearDown() override {
        // The base goes first, so callbacks set off while it tears down still find a live trace.
        GameTest::TearDown();
        g_screenTrace = nullptr;
        engine::Screen::Reset();
    }

    template <class T>
    static T* MakeTemplate(const std::string& name) {
        return engine::GameObject::CreateInert(name)->AddComponent<T>();
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* o = engine::GameObject::Create(name, parent->GetScene());
        o->GetTransform()->SetParent(parent->GetTransform(), false);
        return o;
    }

    // Boots the scene; `configure` may change the manager before it wakes.
    void BootUI(const std::vector<UIComponent*>& templates,
                const std::function<void(UIMain&)>& configure = {}) {
        // The stored builder keeps its own copies of the templates and of configure, so it does
        // not depend on the caller's temporaries.
        Source->Add("UI", [this, templates, configure](engine::Scene& s) {
            engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
            canvas->AddComponent<engine::Canvas>();
            UIMain* ui = canvas->AddComponent<UIMain>();
            ui->uiHolder = Child(canvas, "Holder")->GetTransform();
            ui->uiHolderPopup = Child(canvas, "PopupHolder")->GetTransform();
            engine::GameObject* black = Child(canvas, "Black");
            // Off from the start, so a later BlackImageOn can only come from the manager switching
            // it on.
            black->SetActive(false);
            ui->blackImage = black->AddComponent<engine::Image>();
            for (UIComponent* t : templates) ui->all.emplace_back(t);
            // Runs after the holders, image and templates are set, so a test can replace any of
            // them.
            if (configure) configure(*ui);
            engine::GameObject::Create("Stopper", &s)->AddComponent<GameStopper>();
        });
        Loop->Boot("UI");
        Frame();
        UI = UIMain::Instance();
        // Added after the first frame: notices from a start screen are not counted, and Changes
        // starts at 0 for the test's own steps.
        UI->OnUIChange.Add([this] { ++Changes; });
    }
    bool BlackImageOn() const { return UI->blackImage->GetGameObject()->ActiveSelf(); }

    std::vector<std::string> ScreenTrace;
    UIMain* UI = nullptr;
    int Changes = 0;
};

}  // namespace game::test
