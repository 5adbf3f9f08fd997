#pragma once
/// One entry of the object catalogue: icon and title, and the marks of selection, ad lock, price
/// lock (with its price), new entry and unclaimed first-use reward.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/meta/selectobject/NewSelectObjectIconView.h"
#include "game/world/catalogue/ContentComponent.h"

#include <functional>

namespace game {

class BuyByInventoryConfig;

class UI_SelectObjectIcon : public engine::Component {
public:
    engine::ObjRef<engine::Image> icon;
    engine::ObjRef<engine::Text> title;
    engine::ObjRef<engine::GameObject> selectGO;
    engine::ObjRef<engine::GameObject> adsView;
    engine::ObjRef<engine::GameObject> buyByInventoryView;
    engine::ObjRef<NewSelectObjectIconView> newView;
    engine::ObjRef<engine::Text> priceText;  ///< optional
    engine::ObjRef<engine::GameObject> _availableFirstUseRewardView;

    template <class V>
    void Visit(V& v) {
        v("icon", icon);
        v("title", title);
        v("selectGO", selectGO);
        v("adsView", adsView);
        v("buyByInventoryView", buyByInventoryView);
        v("newView", newView);
        v("priceText", priceText);
        v("_availableFirstUseRewardView", _availableFirstUseRewardView);
    }

    std::function<void()> OnPress;
    engine::ObjRef<ContentComponent> Content;

    void SetTitle(const std::string& text);
    void SetIcon(const engine::Sprite& sprite);
    BuyByInventoryConfig* GetBuyByInventoryConfig() const { return _buyByInventoryConfig; }
    /// Stores it; the price label shows its price text when both exist.
    void SetBuyByInventoryConfig(BuyByInventoryConfig* config);
    void SetSelect(bool value);
    bool IsSelect() const { return _isSelect; }
    bool LockOnAds() const { return _lockOnAds; }
    void SetLockOnAds(bool value);
    bool LockOnBuyByInventory() const { return _lockOnBuyByInventory; }
    void SetLockOnBuyByInventory(bool value);
    bool IsNew() const { return _isNew; }
    void SetIsNew(bool value);
    /// The first-use badge shows until the entry's first use.
    void SetWasFirstUse(bool value);
    /// Bound to the icon's button in the content.
    void Button_OnPress();

private:
    // Offers are configuration assets that live for the whole process.
    BuyByInventoryConfig* _buyByInventoryConfig = nullptr;
    bool _isSelect = false;
    bool _lockOnAds = false;
    bool _lockOnBuyByInventory = false;
    bool _isNew = false;
};

}  // namespace game
