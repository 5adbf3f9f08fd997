#pragma once
/// What the local ads stand-in draws in a window: the placeholder screens (content templates
/// above every game screen) and the banner strip at the bottom. Objects are kept across scene
/// loads; none exists while headless.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <functional>
#include <string_view>

namespace engine {

class GameObject;
class LocalAdsMediation;
enum class LocalAdsAnswer;

class LocalAdsView {
public:
    static constexpr const char* InterstitialTemplate = "UI/AdsPlaceholder_Interstitial";
    static constexpr const char* RewardedTemplate = "UI/AdsPlaceholder_Rewarded";
    /// Canvases of the stand-in draw above every game canvas.
    static constexpr int SortingOrder = 30000;

    /// Opens the placeholder made from `templatePath`; its buttons named Close, Watch and Skip give
    /// those answers. False (with one error line) when the template is missing.
    static bool Open(std::string_view templatePath, std::function<void(LocalAdsAnswer)> onAnswer);
    static void Close();
    static bool IsOpen();
    /// Shows or hides the banner strip in this colour.
    static void SetBanner(bool visible, Color color);
    /// The strip's object, when one was made.
    static GameObject* Banner();
};

/// Delivers the stand-in's callbacks in its update, and turns Enter and Escape into answers of an
/// open placeholder.
class LocalAdsPump : public Component {
public:
    LocalAdsMediation* Service = nullptr;
    void Update() override;
};

}  // namespace engine
