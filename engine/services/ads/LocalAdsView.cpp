/*
 * Keeps at most one placeholder window and one banner strip, and carries a button press or key
 * back to the ads service. Open instantiates a template and wires its buttons to Give, which calls
 * the shared answer callback; Close drops that callback and destroys the window. On each update
 * LocalAdsPump first turns keys into answers while a window is open, then pumps the service.
 */
#include "engine/services/ads/LocalAdsView.h"

#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/services/ads/LocalAdsMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <memory>

namespace engine {

namespace {

ObjRef<GameObject> g_window;
ObjRef<GameObject> g_banner;
// Shared with the buttons' listeners, so an answer after Close finds nothing to call.
std::shared_ptr<std::function<void(LocalAdsAnswer)>> g_onAnswer;

void Give(LocalAdsAnswer answer) {
    if (!g_onAnswer || !*g_onAnswer) return;
    // The local copy keeps the function alive while it runs: if the answer leads to Close,
    // g_onAnswer is reset in mid-call and would otherwise destroy the function being executed.
    const auto onAnswer = g_onAnswer;
    (*onAnswer)(answer);
}

}  // namespace

bool LocalAdsView::Open(std::string_view templatePath, std::function<void(LocalAdsAnswer)> onAnswer) {
    // An earlier window goes without its callback being called, even when the new template then
    // turns out to be missing.
    Close();
    const ObjRef<GameObject> prefab = Content::LoadTemplate(templatePath);
    if (!prefab) {
        Log::Error("Local ads: no placeholder template '{}'", templatePath);
        return false;
    }
    GameObject* window = Instantiate(prefab.Get());
    Object::DontDestroyOnLoad(window);
    if (Canvas* canvas = window->GetComponent<Canvas>()) canvas->sortingOrder = SortingOrder;
    g_window = ObjRef<GameObject>(window);
    g_onAnswer = std::make_shared<std::function<void(LocalAdsAnswer)>>(std::move(onAnswer));
    for (Button* button : window->GetComponentsInChildren<Button>(true)) {
        const std::string& name = button->GetGameObject()->Name();
        // Any button not named exactly Watch or Skip answers Close, so a renamed button in a
        // template changes its answer without an error.
        const LocalAdsAnswer answer = name == "Watch"  ? LocalAdsAnswer::Watch
                                      : name == "Skip" ? LocalAdsAnswer::Skip
                                                       : LocalAdsAnswer::Close;
        button->onClick.AddListener([answer] { Give(answer); });
    }
    return true;
}

void LocalAdsView::Close() {
    g_onAnswer.reset();
    if (GameObject* window = g_window.Get()) Object::Destroy(window);
    g_window.Reset();
}

bool LocalAdsView::IsOpen() {
    return g_window.Get() != nullptr;
}

void LocalAdsView::SetBanner(bool visible, Color color) {
    GameObject* banner = g_banner.Get();
    // Hiding a banner that was never made must not create one.
    if (!banner && !visible) return;
    if (!banner) {
        banner = GameObject::Create("~AdsBanner");
        Object::DontDestroyOnLoad(banner);
        banner->AddComponent<RectTransform>();
        Canvas* canvas = banner->AddComponent<Canvas>();
        // One below the placeholders, 29999 against 30000, so an open placeholder covers the
        // strip.
        canvas->sortingOrder = SortingOrder - 1;
        canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = {1920.0f, 1080.0f};
        canvas->matchWidthOrHeight = 1.0f;
        GameObject* strip = GameObject::Create("Strip");
        strip->GetTransform()->SetParent(banner->GetTransform(), false);
        auto* rect = strip->AddComponent<RectTransform>();
        // The x anchors 0 and 1 with a zero width delta stretch the strip across the canvas; the y
        // anchors and pivot at 0 hold it to the bottom edge.
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 0.0f};
        rect->pivot = {0.5f, 0.0f};
        rect->sizeDelta = {0.0f, 90.0f};
        auto* image = strip->AddComponent<Image>();
        image->raycastTarget = false;
        g_banner = ObjRef<GameObject>(banner);
    }
    // Applied to a new and an existing strip alike, so a later call can recolour it without
    // rebuilding it.
    if (Image* image = banner->GetComponentInChildren<Image>(true)) image->SetColor(color);
    banner->SetActive(visible);
}

GameObject* LocalAdsView::Banner() {
    return g_banner.Get();
}

void LocalAdsPump::Update() {
    if (!Service) return;
    if (LocalAdsView::IsOpen()) {
        const bool rewarded = Service->IsShowingRewarded();
        // Enter is tested first and wins when both keys go down in one frame, so a single update
        // gives at most one answer.
        if (Input::GetKeyDown(KeyCode::Return))
            Service->Answer(rewarded ? LocalAdsAnswer::Watch : LocalAdsAnswer::Close);
        else if (Input::GetKeyDown(KeyCode::Escape))
            Service->Answer(rewarded ? LocalAdsAnswer::Skip : LocalAdsAnswer::Close);
    }
    // Runs with or without an open window, because load callbacks are delivered here too.
    Service->Pump();
}

}  // namespace engine
