/*
 * Carries a placeable object through being lifted and put down, and answers what it is called and
 * how much room it takes. Prepare moves the object to a layer of its own and remembers the old
 * layers in dic; OnDrop restores them from there, so the two calls must come in pairs. Both also
 * tell the object's placers and change the tags on its entity, which may not exist before the
 * first drop.
 */
#include "game/world/placing/ObjectPlaceHelper.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/services/audio/AudioComponents.h"
#include "game/services/audio/AudioConfig.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/IObjectPlacer.h"
#include "game/world/placing/PlacingComponents.h"

namespace game {
namespace {

constexpr const char* kPlaceLayer = "ObjectForPlace";

// The object and, below it, every child that is active by its own flag (an inactive child hides
// its whole subtree).
template <class F>
void ForActiveTree(engine::GameObject& object, F&& visit) {
    // The starting object is visited whatever its own active flag says; only children are tested.
    // Callers that care about an inactive root must check it themselves, as Bounds does.
    visit(object);
    for (engine::Transform* child : object.GetTransform()->Children()) {
        engine::GameObject* o = child->GetGameObject();
        if (o->ActiveSelf()) ForActiveTree(*o, visit);
    }
}

// The entity the component was registered on, while it lives.
bool RegisteredEntity(const AEcsComponent& component, std::shared_ptr<engine::EcsWorld>& world, int& entity) {
    // Unpack fills world and entity, so callers may use them only when this returns true.
    return component.IsEcsInited && component.PackedEcsEntity().Unpack(world, entity);
}

}  // namespace

ContentComponent* ObjectPlaceHelper::GetContentComponent() const {
    // A failed lookup is not remembered: without a ContentComponent the next call searches again,
    // so one added later is still found.
    if (!_contentComponent)
        _contentComponent =
            engine::ObjRef<ContentComponent>(GetGameObject()->GetComponent<ContentComponent>());
    return _contentComponent.Get();
}

std::string ObjectPlaceHelper::ContentId() const {
    if (const ContentComponent* content = GetContentComponent()) return content->ContentId();
    engine::Log::Error("ObjectPlaceHelper: " + GetGameObject()->Name() + " has no ContentComponent");
    return {};
}

std::string ObjectPlaceHelper::Title() const {
    if (const ContentComponent* content = GetContentComponent()) return content->Title();
    engine::Log::Error("ObjectPlaceHelper: " + GetGameObject()->Name() + " has no ContentComponent");
    return {};
}

engine::Sprite ObjectPlaceHelper::Icon() const {
    if (const ContentComponent* content = GetContentComponent()) return content->Icon();
    engine::Log::Error("ObjectPlaceHelper: " + GetGameObject()->Name() + " has no ContentComponent");
    return {};
}

std::vector<IObjectPlacer*> ObjectPlaceHelper::ObjectPlacers() const {
    return GetGameObject()->GetComponentsInChildren<IObjectPlacer>();
}

engine::Bounds ObjectPlaceHelper::Bounds() const {
    engine::GameObject& root = *GetGameObject();
    // The box starts as a point at the object's position, so that position is inside the result
    // even when the colliders lie elsewhere. With the object at x = 0 and one collider from x = 1
    // to 3, the box spans 0 to 3.
    engine::Bounds bounds(root.GetTransform()->Position(), glm::vec3(0.0f));
    if (!root.ActiveInHierarchy()) return bounds;
    ForActiveTree(root, [&bounds](engine::GameObject& o) {
        for (engine::Component* component : o.Components()) {
            const auto* collider = dynamic_cast<const engine::Collider*>(component);
            if (collider && collider->Enabled() && !collider->IsTrigger())
                bounds.Encapsulate(collider->GetBounds());
        }
    });
    return bounds;
}

void ObjectPlaceHelper::Prepare(engine::EcsWorld&) {
    const int placeLayer = PhysicsLayers::Current().NameToLayer(kPlaceLayer);
    if (placeLayer < 0)
        engine::Log::Error(std::string("ObjectPlaceHelper: the layer table has no \"") + kPlaceLayer +
                           "\"; " + GetGameObject()->Name() +
                           " keeps its layers and may block its own place");
    dic.clear();
    if (placeLayer >= 0)
        ForActiveTree(*GetGameObject(), [this, placeLayer](engine::GameObject& o) {
            // The old layer must be read before SetLayer overwrites it. A second Prepare without a
            // drop between would record the place layer as the object's own.
            dic.emplace_back(engine::ObjRef<engine::GameObject>(&o), o.Layer());
            o.SetLayer(placeLayer);
        });
    for (IObjectPlacer* placer : ObjectPlacers()) placer->OnPickup();
    std::shared_ptr<engine::EcsWorld> world;
    int entity = -1;
    // GetOrCreate leaves a single IsBusy even if the entity already has one.
    if (RegisteredEntity(*this, world, entity)) EcsFactory::GetOrCreate<IsBusy>(entity, *world);
}

void ObjectPlaceHelper::OnDrop(engine::EcsWorld& dropWorld) {
    // Only objects recorded at the lift are restored; a reference that no longer resolves is
    // skipped.
    for (auto& [object, layer] : dic)
        if (engine::GameObject* o = object.Get()) o->SetLayer(layer);
    dic.clear();
    for (IObjectPlacer* placer : ObjectPlacers()) placer->OnPlace();

    std::shared_ptr<engine::EcsWorld> world;
    int entity = -1;
    engine::EcsWorld* entityWorld = nullptr;
    if (RegisteredEntity(*this, world, entity)) {
        // The registered entity may live in a world other than dropWorld, so its tags are changed
        // in the world it was unpacked from.
        world->GetPool<IsBusy>().Del(entity);
        entityWorld = world.get();
    } else {
        // A copy placed from the menu joins the scene's world only now.
        EcsFactory::RegisterInEcs(GetGameObject(), dropWorld);
        // The entity number is read only after registration, which is what ties this component to
        // an entity.
        entity = EcsEntity();
        entityWorld = &dropWorld;
    }
    EcsFactory::GetOrCreate<ObjectPlayerTouched>(entity, *entityWorld);

    if (engine::Rigidbody* body = GetGameObject()->GetComponentInChildren<engine::Rigidbody>())
        body->SetVelocity(glm::vec3(0.0f));
    // The sound is a request on a new entity of its own, so it does not depend on the placed
    // object. Without an audio config the drop is silent.
    if (const Audio::AudioConfig* audio = Facade::Settings().AudioConfig.Get())
        dropWorld.GetPool<Audio::SpawnSound>().Add(dropWorld.NewEntity()).DataType =
            audio->ObjectPlaceSoundDataType;
}

}  // namespace game
