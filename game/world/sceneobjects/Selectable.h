#pragma once
/// The selection highlight of a scene object: while selected, every renderer in it and its children
/// shows the game settings' select colour; deselecting gives each back its exact former colour.
/// (Not the UI's engine::Selectable.)
#include "engine/reflect/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <vector>

namespace game {

class Selectable : public AEcsComponent {
public:
    /// A renderer's own material colour from before the highlight.
    struct SavedColor {
        engine::ObjRef<engine::Renderer> Renderer;
        engine::Color Color;

        template <class V>
        void Visit(V& v) {
            v("Renderer", Renderer);
            v("Color", Color);
        }
    };

    /// The colours from before the highlight, while selected.
    std::vector<SavedColor> dic;

    /// Shows or takes off the highlight; the same value again changes nothing.
    void Select(bool select);
    bool IsSelected() const { return _select; }
    /// Every renderer in the object and its children, collected anew on each call.
    std::vector<engine::Renderer*> AllRenderers() const;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<Selectable>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("dic", dic);
        v("_select", _select);
    }

private:
    bool _select = false;
};

}  // namespace game
