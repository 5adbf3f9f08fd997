#pragma once
/// Base of every scene component that is mirrored by an entity. Registration (EcsFactory) sets its
/// world and entity and calls InitEcs, where the component adds at least a RefComponent to itself.
#include "engine/ecs/EcsWorld.h"
#include "engine/scene/Component.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/ecs/RefComponentTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class IEcsComponent {
public:
    virtual ~IEcsComponent() = default;
    virtual void InitEcs(engine::EcsWorld& world, int entity) = 0;
};

/// Content check of the editing tools: false, with an error line made of the prefix and a short text,
/// when a reference the component needs is missing. The running game never calls it.
class IValidate {
public:
    enum class Mode { Prefab = 0, Scene = 1 };
    virtual ~IValidate() = default;
    virtual bool Validate(const std::string& sPrefix, Mode mode) = 0;
};

class AEcsComponent : public engine::Component, public IEcsComponent, public IValidate {
public:
    int EcsEntity() const { return _entity; }
    /// Setting the entity also marks the component registered.
    void SetEcsEntity(int entity) {
        _entity = entity;
        IsEcsInited = true;
        Repack();
    }
    /// The world it was registered in; it stays after that entity (or world) is destroyed. (Named
    /// Get... so that it does not hide the world type inside subclasses.)
    engine::EcsWorld* GetEcsWorld() const { return _ecsWorld.get(); }
    const std::shared_ptr<engine::EcsWorld>& EcsWorldPtr() const { return _ecsWorld; }
    void SetEcsWorld(engine::EcsWorld& world) {
        _ecsWorld = world.shared_from_this();
        Repack();
    }
    /// The registered entity with the generation it had then, and its world: it stops unpacking
    /// once that entity dies, even after another entity has taken over its id.
    const engine::EcsPackedEntityWithWorld& PackedEcsEntity() const { return _packedEntity; }

    // Both hooks stay callable: the engine's content check and the editing tools' one.
    using engine::Component::Validate;
    bool Validate(const std::string&, Mode) override { return true; }
    /// The content check's hook (`--validate-content`): runs the Validate above, in Prefab mode for
    /// an object in no scene (templates, and the inert trees the check builds) and Scene mode for
    /// an object of a scene.
    bool Validate(std::string_view prefix) const override;

    bool IsEcsInited = false;

protected:
    /// Adds RefComponent<Self> pointing at this component: what every InitEcs does first. The
    /// first call for a Self registers RefComponent<Self> with the type registry.
    template <class Self>
    void AddRefComponent(engine::EcsWorld& world, int entity) {
        auto& pool = world.GetPool<RefComponent<Self>>();
        RegisterRefComponentType<Self>(pool);
        auto& ref = pool.Has(entity) ? pool.Get(entity) : pool.Add(entity);
        ref.Value = engine::ObjRef<Self>(static_cast<Self*>(this));
    }

private:
    void Repack() {
        if (_ecsWorld) _packedEntity = _ecsWorld->PackEntityWithWorld(_entity);
    }

    int _entity = 0;
    std::shared_ptr<engine::EcsWorld> _ecsWorld;
    engine::EcsPackedEntityWithWorld _packedEntity;
};

}  // namespace game
