/*
 * Runs the preview of one shop tab. Init ties a new render texture to the camera and the hub's
 * image, then sends the first offer through UpdateShopItemData, the single path that swaps the
 * model, records the current offer and tells the hub. The arrow methods find the current offer's
 * index and go through that same path. ReleaseTexture undoes the wiring.
 */
#include "game/meta/shop/ShopTabObject.h"

#include "engine/app/Application.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/utils/Helper.h"

namespace game {

void ShopTabObject::Init(const ShopTabConfig* config, DataHandler onCurrentDataUpdated,
                         engine::RawImage* rawImage) {
    _config = config;
    _onCurrentDataUpdated = std::move(onCurrentDataUpdated);
    _rawImage = engine::ObjRef<engine::RawImage>(rawImage);
    _texture = std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height(), 24);
    if (engine::Camera* camera = _camera.Get()) camera->TargetTexture = _texture;
    if (rawImage) rawImage->renderTexture = _texture;
    // Camera and image are already wired at this point, so a tab without a first offer shows an
    // empty picture of its own instead of the previous tab's.
    if (!_config || _config->ShopItemDatas.empty() || !_config->ShopItemDatas.front()) {
        engine::Log::Error("ShopTabObject: {} has a preview rig but no first offer; the preview stays empty",
                           _config ? _config->Name() : std::string("a tab"));
        return;
    }
    UpdateShopItemData(_config->ShopItemDatas.front());
}

void ShopTabObject::UpdateShopItemData(const std::shared_ptr<ShopItemData>& data) {
    // Offers are compared by pointer, so choosing the current one again neither rebuilds the model
    // nor calls the handler.
    if (!data || data == _currentData) return;
    if (engine::Transform* point = _shopItemPoint.Get()) {
        for (engine::Transform* child : point->Children()) engine::Object::Destroy(child->GetGameObject());
        // Reset before the prefab is looked up, so an offer without a model leaves no current item
        // behind.
        _currentShopItem.Reset();
        if (const ShopItem* prefab = data->ShopItemPrefab.Get())
            _currentShopItem = engine::ObjRef<ShopItem>(engine::Instantiate(prefab, point, false));
    }
    // Stored before the handler runs, so a listener that asks for CurrentData gets the new offer.
    _currentData = data;
    if (_onCurrentDataUpdated) _onCurrentDataUpdated(data);
}

// Gives the first position holding the current pointer, or -1 before Init has shown an offer; both
// arrow methods stop on -1.
int ShopTabObject::CurrentIndex() const {
    if (!_config || !_currentData) return -1;
    const auto& datas = _config->ShopItemDatas;
    for (size_t i = 0; i < datas.size(); ++i)
        if (datas[i] == _currentData) return static_cast<int>(i);
    return -1;
}

void ShopTabObject::SelectLeftShopItemData() {
    const int index = CurrentIndex();
    if (index < 0) return;
    UpdateShopItemData(_config->ShopItemDatas[Helper::GetLeftIndex(_config->ShopItemDatas, index)]);
}

void ShopTabObject::SelectRightShopItemData() {
    const int index = CurrentIndex();
    if (index < 0) return;
    UpdateShopItemData(_config->ShopItemDatas[Helper::GetRightIndex(_config->ShopItemDatas, index)]);
}

void ShopTabObject::ReleaseTexture() {
    if (!_texture) return;
    if (engine::Camera* camera = _camera.Get(); camera && camera->TargetTexture == _texture)
        camera->TargetTexture.reset();
    // The hub's image may already show the next tab's rig.
    if (engine::RawImage* image = _rawImage.Get(); image && image->renderTexture == _texture)
        image->renderTexture.reset();
    _texture.reset();
}

// After an earlier ReleaseTexture by the hub this does nothing, because the texture pointer is
// already null.
void ShopTabObject::OnDestroy() { ReleaseTexture(); }

}  // namespace game
