#pragma once
/// Marks a placeable object (catalogue templates, their copies and objects in the map): what the
/// placing tool lifts, measures and puts down.
#include "engine/content/Media.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class ContentComponent;
class IObjectPlacer;

class ObjectPlaceHelper : public AEcsComponent {
public:
    std::string layerForPlace;  // carried by the content, read by nothing
    /// Each object of the tree with the layer it had when it was lifted; emptied at the drop.
    std::vector<std::pair<engine::ObjRef<engine::GameObject>, int>> dic;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<ObjectPlaceHelper>(world, entity);
    }

    /// The catalogue entry on the same object, looked up on first use and kept; null without one.
    ContentComponent* GetContentComponent() const;
    /// Those of the catalogue entry (its id as ContentId); empty, with an error line, without one.
    std::string ContentId() const;
    std::string Title() const;
    engine::Sprite Icon() const;
    /// Every component of the object and its active children that implements IObjectPlacer,
    /// gathered anew on each call.
    std::vector<IObjectPlacer*> ObjectPlacers() const;
    /// The object's position grown to hold the world bounds of every active, non-trigger collider
    /// of the object and its active children: a point while the object is inactive.
    engine::Bounds Bounds() const;

    /// Lifting: every object of the active tree goes to the layer "ObjectForPlace" (its own layer
    /// remembered), the placers hear OnPickup, and a registered object becomes IsBusy.
    void Prepare(engine::EcsWorld& world);
    /// Putting down: layers back, OnPlace, IsBusy off (or, for a copy placed from the menu,
    /// registered in `world`), ObjectPlayerTouched on, the first body stopped, and the place sound.
    void OnDrop(engine::EcsWorld& world);

    template <class V>
    void Visit(V& v) {
        v("layerForPlace", layerForPlace);
    }

private:
    mutable engine::ObjRef<ContentComponent> _contentComponent;
};

}  // namespace game
