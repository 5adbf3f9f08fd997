/*
 * Opens, animates and closes the screens of a scene. UIComponent's Show and Hide forward to the
 * UIMain held in _instance. Create copies a template and enters it in openUI; Show and Hide then
 * act at once or, for popups with animatePopup set, hand the rest of their work to Animate as a
 * completion callback. animData holds the running routine of each animated object, so that a new
 * animation can take over from the old one.
 */
#include "game/frame/ui/UIMain.h"

#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/frame/utils/Helper.h"

#include <algorithm>

namespace game {

void UIComponent::Show() {
    UIMain* ui = UIMain::Instance();
    if (!ui) {
        engine::Log::Error("UIComponent: no screen manager to show {}", Name());
        return;
    }
    ui->Show(this);
}

void UIComponent::Hide() {
    UIMain* ui = UIMain::Instance();
    if (!ui) {
        engine::Log::Error("UIComponent: no screen manager to hide {}", Name());
        return;
    }
    ui->Hide(this);
}

void UIMain::Awake() {
    // A second manager in the same scene does nothing.
    if (_instance) return;
    _canvas = engine::ObjRef<engine::Canvas>(GetComponent<engine::Canvas>());
    _instance = engine::ObjRef<UIMain>(this);
}

void UIMain::Start() {
    // Awake registers only one manager; any other must not open a start screen of its own.
    if (_instance.Get() != this) return;
    if (const UIComponent* start = startUI.Get()) Show(Create(*start));
}

void UIMain::OnDestroy() {
    // Only the registered manager clears the reference, so destroying a spare one leaves the real
    // one in place.
    if (_instance.Get() == this) _instance.Reset();
}

UIComponent* UIMain::Create(const UIComponent& prefab) {
    engine::Transform* parent = prefab.IsPopup() ? uiHolderPopup.Get() : uiHolder.Get();
    UIComponent* screen = engine::Instantiate(&prefab, parent, false);
    if (screen) openUI.emplace_back(screen);
    return screen;
}

void UIMain::Show(UIComponent* screen) {
    if (!screen) return;
    if (animatePopup && screen->IsPopup()) {
        // Screen and manager can both be destroyed while the animation runs, so the callback holds
        // references and checks them instead of keeping raw pointers.
        engine::ObjRef<UIComponent> shown(screen);
        engine::ObjRef<UIMain> self(this);
        Animate(screen->GetGameObject(), animateTime, 0.0f, 1.0f, [shown, self] {
            if (UIComponent* s = shown.Get()) s->OnShow();
            if (UIMain* ui = self.Get()) ui->OnUIChange.Invoke();
        });
        // It counts as open from the moment it joined openUI.
        OnUIChange.Invoke();
        return;
    }
    screen->OnShow();
    OnUIChange.Invoke();
}

void UIMain::Hide(UIComponent* screen) {
    if (!screen) return;
    // A closing popup stays in openUI until its animation ends, so Get can still return it.
    // Showing it again stops this animation, and with it the callback that would have destroyed
    // the screen.
    if (animatePopup && screen->IsPopup()) {
        engine::ObjRef<UIComponent> hidden(screen);
        engine::ObjRef<UIMain> self(this);
        Animate(screen->GetGameObject(), animateTime, 1.0f, 0.0f, [hidden, self] {
            UIComponent* s = hidden.Get();
            UIMain* ui = self.Get();
            if (!s || !ui) return;
            // OnHide runs while the screen is still listed; listeners of OnUIChange then see the
            // list without it, and the object is destroyed last.
            s->OnHide();
            ui->Remove(s);
            ui->OnUIChange.Invoke();
            engine::Object::Destroy(s->GetGameObject());
        });
        return;
    }
    screen->OnHide();
    Remove(screen);
    OnUIChange.Invoke();
    engine::Object::Destroy(screen->GetGameObject());
}

void UIMain::Remove(UIComponent* screen) {
    auto it = std::find_if(openUI.begin(), openUI.end(), [&](const auto& s) { return s.Get() == screen; });
    if (it != openUI.end()) openUI.erase(it);
}

void UIMain::Animate(engine::GameObject* object, float time, float from, float to,
                     std::function<void()> onComplete) {
    if (!object) return;
    const engine::ObjectId id = object->Id();
    if (auto it = animData.find(id); it != animData.end()) {
        if (it->second.IsRunning()) {
            it->second.Stop();
            // The running animation added a fade group even when it does not fade; that group's
            // alpha only tells where it stopped when the alpha was animated.
            const engine::CanvasGroup* group = object->GetComponent<engine::CanvasGroup>();
            // The new animation continues from the visible state: a popup reopened when it has
            // faded to 0.4 goes from 0.4 to 1, over the full time.
            from = group && animateAlpha ? group->alpha : object->GetTransform()->LocalScale().x;
        }
        animData.erase(it);
    }
    engine::RoutineHandle handle = StartRoutine(
        AnimateRoutine(engine::ObjRef<engine::GameObject>(object), time, from, to, std::move(onComplete)));
    // A finished routine erases its own entry, so only a running one is stored; otherwise a dead
    // handle would stay behind.
    if (handle.IsRunning()) animData[id] = handle;
}

engine::Routine UIMain::AnimateRoutine(engine::ObjRef<engine::GameObject> target, float time, float from,
                                       float to, std::function<void()> onComplete) {
    // The id is kept by value because the entry must be erased even if the object is gone by then.
    const engine::ObjectId id = target.Id();
    // Practically invisible, but on: it swallows touches on the whole canvas.
    SetBlackImageAlpha(0.001f);
    engine::GameObject* object = target.Get();
    engine::CanvasGroup* group = object->GetComponent<engine::CanvasGroup>();
    if (!group) group = object->AddComponent<engine::CanvasGroup>();
    engine::ObjRef<engine::CanvasGroup> groupRef(group);
    if (animateAlpha) group->alpha = from;
    if (animateScale) object->GetTransform()->SetLocalScale(glm::vec3(from));
    const bool alpha = animateAlpha, scale = animateScale;
    co_await engine::StartRoutine(Helper::CrtRT(time, [=](float p) {
        p = std::clamp(p, 0.0f, 1.0f);
        const float value = from + p * (to - from);
        engine::GameObject* o = target.Get();
        // With the object gone the steps do nothing, but the routine still runs to its end, so the
        // black image is lifted and the completion is called.
        if (!o) return;
        if (scale) o->GetTransform()->SetLocalScale(glm::vec3(value));
        if (engine::CanvasGroup* g = groupRef.Get(); g && alpha) g->alpha = value;
    }));
    // A stopped animation never gets here; the one that replaces it shows the black image again
    // and lifts it at its own end.
    SetBlackImageAlpha(0.0f);
    co_await engine::NextFrame{};
    // Forgotten before the completion call, which may start the next animation of this object.
    animData.erase(id);
    if (onComplete) onComplete();
    // Also when it was there before; but not from under an animation the completion started.
    if (engine::CanvasGroup* g = groupRef.Get(); g && !animData.contains(id))
        engine::Object::DestroyImmediate(g);
}

void UIMain::SetBlackImageAlpha(float alpha) {
    engine::Image* image = blackImage.Get();
    if (!image) return;
    // At alpha 0 the image is switched off, not just transparent, so that it no longer takes
    // touches.
    Helper::SafeSetActive(image->GetGameObject(), alpha > 0.0f);
    image->color = engine::Color{0.0f, 0.0f, 0.0f, alpha};
}

bool UIMain::IsAnyPopups() const {
    for (const auto& screen : openUI)
        if (UIComponent* s = screen.Get(); s && s->IsPopup()) return true;
    return false;
}

bool UIMain::CanShowBanner() const {
    // References to destroyed screens yield null and are passed over, so they cannot hold the
    // banner back.
    for (const auto& screen : openUI)
        if (UIComponent* s = screen.Get(); s && !s->CanShowAdsBanner()) return false;
    return true;
}

engine::Transform* UIMain::WaypointMarkersHolder() const {
    // Without a holder of their own, the markers go under the manager itself.
    if (engine::Transform* holder = _waypointMarkersHolder.Get()) return holder;
    return GetTransform();
}

std::string UIMain::ScreenTypeName(const std::type_info& type) {
    // The registered name is preferred because type.name() is implementation-defined and may be
    // mangled.
    if (const engine::TypeInfo* info = engine::TypeRegistry::Instance().FindByType(type)) return info->Name();
    return type.name();
}

}  // namespace game
