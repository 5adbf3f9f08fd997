#pragma once
// A screen of 1600 x 1200 pixels with a screen canvas at scale factor 2 (800 x 600 units) and
// helpers that make UI objects under it.
#include "engine/app/Application.h"
#include "engine/content/ContentTypes.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

#include <string>

namespace engine::test {

class UIRig : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterContentTypes();  // content calls on widgets
        BootEmpty();
        Screen::SetResolution(1600, 1200, false);
        UIInput::Reset();
        CanvasObject = GameObject::Create("Canvas");
        TheCanvas = CanvasObject->AddComponent<Canvas>();
        TheCanvas->scaleFactor = 2.0f;
    }
    void TearDown() override {
        UIInput::Reset();
        Screen::Reset();
        SceneTest::TearDown();
    }
    // A child with a RectTransform: anchors at a point, the given size and anchored position.
    RectTransform* Rect(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 at = {},
                        glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetParent(parent->GetTransform(), false);
        RectTransform* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        return rt;
    }
    Image* ImageAt(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 at = {}) {
        return Rect(parent, name, size, at)->GetGameObject()->AddComponent<Image>();
    }

    GameObject* CanvasObject = nullptr;
    Canvas* TheCanvas = nullptr;
};

}  // namespace engine::test
