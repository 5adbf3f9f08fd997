#pragma once
/// The 3D preview rig of a shop tab: a camera that draws the current offer's model into a render
/// texture of the screen's size, which the hub's raw image shows; arrows step through the offers.
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/meta/shop/ShopTabConfig.h"

#include <functional>
#include <memory>

namespace game {

class ShopTabObject : public engine::Component {
public:
    using DataHandler = std::function<void(const std::shared_ptr<ShopItemData>&)>;

    engine::ObjRef<engine::Transform> _shopItemPoint;
    engine::ObjRef<engine::Camera> _camera;

    template <class V>
    void Visit(V& v) {
        v("_shopItemPoint", _shopItemPoint);
        v("_camera", _camera);
    }

    /// Makes the render texture (screen size, 24-bit depth), hands it to the camera and the image
    /// and shows the first offer. A tab without offers: one error line and an empty preview.
    void Init(const ShopTabConfig* config, DataHandler onCurrentDataUpdated, engine::RawImage* rawImage);
    /// Replaces the model by the offer's (nothing when it is the current one) and reports it.
    void UpdateShopItemData(const std::shared_ptr<ShopItemData>& data);
    /// The previous / next offer, wrapping round; nothing without a current offer.
    void SelectLeftShopItemData();
    void SelectRightShopItemData();
    /// Takes the texture back from the camera and the image (they keep no picture of a gone rig).
    void ReleaseTexture();
    void OnDestroy() override;

    const std::shared_ptr<ShopItemData>& CurrentData() const { return _currentData; }
    ShopItem* CurrentShopItem() const { return _currentShopItem.Get(); }
    const std::shared_ptr<engine::RenderTexture>& Texture() const { return _texture; }

private:
    int CurrentIndex() const;

    const ShopTabConfig* _config = nullptr;
    std::shared_ptr<ShopItemData> _currentData;
    DataHandler _onCurrentDataUpdated;
    engine::ObjRef<ShopItem> _currentShopItem;
    engine::ObjRef<engine::RawImage> _rawImage;
    std::shared_ptr<engine::RenderTexture> _texture;
};

}  // namespace game
