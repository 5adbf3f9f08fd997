/*
 * Recolours the object's materials for the highlight; dic holds the former colours from select to
 * deselect.
 */
#include "game/world/sceneobjects/Selectable.h"

#include "engine/scene/GameObject.h"
#include "game/frame/settings/AssetsManager.h"

namespace game {

std::vector<engine::Renderer*> Selectable::AllRenderers() const {
    return GetGameObject()->GetComponentsInChildren<engine::Renderer>(true);
}

void Selectable::Select(bool select) {
    // Without this, a second Select(true) would save the highlight colour as the former one.
    if (select == _select) return;
    if (select) {
        const engine::Color color = AssetsManager::Settings().selectColor;
        for (engine::Renderer* renderer : AllRenderers()) {
            engine::Material* material = renderer->GetMaterial();
            // Materials without a colour are not saved either, so deselecting leaves them alone.
            if (!material || !material->HasProperty(engine::Material::ColorProperty)) continue;
            dic.push_back({engine::ObjRef<engine::Renderer>(renderer), material->GetColor()});
            material->SetColor(color);
        }
    } else {
        // A renderer that has gone since the highlight was put on is skipped.
        for (const SavedColor& saved : dic)
            if (engine::Renderer* renderer = saved.Renderer.Get()) renderer->GetMaterial()->SetColor(saved.Color);
        dic.clear();
    }
    _select = select;
}

}  // namespace game
