/*
 * Turns request components into changes to a holder's weapon list and to the object in its hand. A
 * gift writes an equip request that the next step of the same run picks up, so the steps must stay
 * in the order add, equip, unequip. When an equip and an unequip are pending together, the holder
 * therefore ends up with nothing held. The uses live in the entries of WeaponDatas, which outlast
 * the weapon objects; the weapon's entity shares its entry through WeaponDataComponent.
 */
#include "game/combat/weapons/EquipWeaponSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "game/combat/melee/Melee.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"
#include "game/combat/weapons/ProxyWeapon.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/messages/UIEvents.h"

namespace game {

namespace {

// The holder's entity in this world, or none once the holder was never registered or has gone.
std::optional<int> HolderEntity(const WeaponHolder& holder, engine::EcsWorld& world) {
    const engine::EcsPackedEntityWithWorld& packed = holder.PackedEcsEntity();
    // An entity id has meaning only within its own world, so a holder registered in another world
    // counts as having no entity here.
    if (!holder.IsEcsInited || !EcsFactory::IsValid(packed) || packed.World.lock().get() != &world)
        return std::nullopt;
    return packed.Id;
}

void ShowSprite(WeaponView& view, const engine::Sprite& sprite) {
    if (engine::Image* image = view.UiIcon.Get()) image->SetSprite(sprite);
    // The mesh gets a texture made from the sprite's path alone, so nothing else the sprite
    // carries affects it.
    if (engine::MeshRenderer* icon = view.Icon.Get())
        icon->GetMaterial()->SetTexture(engine::Material::MainTextureProperty, engine::Texture{sprite.path});
}

// Without any hit box of the holder the weapon still swings, but its strikes meet nothing.
void GiveHitBox(const WeaponHolder& holder, Melee& melee, const std::string& weaponId) {
    const AttackTriggers* triggers = holder.AttackTriggers.Get();
    AttackTrigger* trigger = triggers ? triggers->GetAttackTrigger(melee.AttackTriggerId) : nullptr;
    // Written even when no trigger was found, so a hit box stored in the weapon's template does
    // not survive equipping. A trigger that lacks a BoxCollider is still assigned, but it is
    // reported as well.
    melee.AttackTrigger = engine::ObjRef<AttackTrigger>(trigger);
    if (!trigger || !trigger->BoxCollider)
        engine::Log::Error("EquipWeaponSystem: " + holder.GetGameObject()->Name() +
                           " offers the melee weapon \"" + weaponId + "\" no hit box (AttackTriggerId \"" +
                           melee.AttackTriggerId + "\"); its strikes hit nothing");
}

}  // namespace

void EquipWeaponSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _adds = &_world->Filter<AddWeapon>().End();
    // The equip and unequip filters require a WeaponHolder beside the request; a request on
    // another kind of entity is not visited.
    _equips = &_world->Filter<RefComponent<WeaponHolder>>().Inc<EquipWeapon>().End();
    _unequips = &_world->Filter<RefComponent<WeaponHolder>>().Inc<UnequipWeapon>().End();
    _addPool = &_world->GetPool<AddWeapon>();
    _equipPool = &_world->GetPool<EquipWeapon>();
    _unequipPool = &_world->GetPool<UnequipWeapon>();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
}

void EquipWeaponSystem::Run(engine::EcsSystems&) {
    AddStep();
    EquipStep();
    UnequipStep();
}

std::shared_ptr<WeaponData> EquipWeaponSystem::GetOrCreateWeaponData(WeaponHolder& holder,
                                                                     WeaponConfig& config) {
    std::shared_ptr<WeaponData> found;
    // Entries are matched by the configuration's address, not its Id, so two configurations with
    // the same Id would get separate entries.
    for (const auto& data : holder.WeaponDatas)
        if (data && data->WeaponConfig == &config) {
            found = data;
            break;
        }
    if (!found) {
        found = std::make_shared<WeaponData>();
        found->WeaponConfig = &config;
        holder.WeaponDatas.push_back(found);
    }
    // Recomputed for an existing entry too, since ownership or unlocks may have changed since the
    // last call. AmmoCount is left alone, so giving a weapon again does not lose the uses that
    // remain.
    found->HasAmmo = ProxyWeapon::HasAmmo(config);
    return found;
}

void EquipWeaponSystem::RemoveOldWeapon(WeaponHolder& holder) {
    // Cleared before the validity test, so that a holder whose weapon entity has already gone also
    // reads as holding nothing.
    holder.WeaponConfig = nullptr;
    if (!EcsFactory::IsValid(holder.Weapon)) return;
    // The old aim preview goes at once, so that it is never drawn beside the new weapon's; its
    // entity goes with the weapon's late in the frame.
    engine::EcsWorld& world = *holder.Weapon.World.lock();
    // The weapon has no reference to its preview, so the drawers of the weapon's world are
    // searched for the one whose OwnerEntity matches.
    auto& drawers = world.GetPool<RefComponent<ProjectileTrajectoryDrawer>>();
    for (int entity : world.Filter<RefComponent<ProjectileTrajectoryDrawer>>().End()) {
        ProjectileTrajectoryDrawer* drawer = drawers.Get(entity).Value.Get();
        if (drawer && drawer->OwnerEntity == holder.Weapon)
            engine::Object::DestroyImmediate(drawer->GetGameObject());
    }
    // The holder keeps its handle, so a second removal can arrive before the entity is gone; it
    // then finds the existing mark instead of adding another.
    EcsFactory::GetOrCreate<GameObjectDestroy>(holder.Weapon);
}

void EquipWeaponSystem::CreateTrajectoryDrawer(int weaponEntity, const Shootable& shootable) {
    const engine::GameObject* prefab = shootable.ProjectileTrajectoryDrawerPrefab.Get();
    if (!prefab) return;  // a weapon without an aim preview
    // Tested on the prefab before anything is created, because the copy's component is
    // dereferenced below without a check.
    if (!prefab->GetComponent<ProjectileTrajectoryDrawer>()) {
        engine::Log::Error("EquipWeaponSystem: the ProjectileTrajectoryDrawerPrefab " + prefab->Name() +
                           " of " + shootable.GetGameObject()->Name() +
                           " has no ProjectileTrajectoryDrawer on its root; the weapon has no aim preview");
        return;
    }
    // A root object: the fan is drawn in world coordinates.
    engine::GameObject* object = engine::Instantiate(prefab);
    if (!object) return;  // Instantiate logged why
    // Created only once the object exists, so a failed Instantiate leaves no empty entity behind.
    const int drawerEntity = _world->NewEntity();
    EcsFactory::RegisterInEcs(object, *_world, drawerEntity);
    // RemoveOldWeapon finds the preview by this handle, while the parent link set next makes the
    // entity go with the weapon. Both are needed.
    object->GetComponent<ProjectileTrajectoryDrawer>()->OwnerEntity =
        _world->PackEntityWithWorld(weaponEntity);
    EcsFactory::SetParent(drawerEntity, weaponEntity, *_world);
}

void EquipWeaponSystem::AddStep() {
    for (int entity : *_adds) {
        const AddWeapon& request = _addPool->Get(entity);
        WeaponHolder* holder = request.WeaponHolder.Get();
        if (!holder) continue;  // the character went before its gift arrived
        if (!request.WeaponConfig) {
            engine::Log::Error(
                "EquipWeaponSystem: a weapon was given without a configuration; nothing is given");
            continue;
        }
        // Listing comes before the entity test, so a holder without an entity in this world still
        // gets its entry. With two gifts of new weapons to one registered holder, granting 10 and
        // 5 uses, the first visited creates the equip request for 10 and the second is listed with
        // 0.
        GetOrCreateWeaponData(*holder, *request.WeaponConfig);
        const std::optional<int> holderEntity = HolderEntity(*holder, *_world);
        // A pending request (the user's choice this frame, or an earlier gift) wins: this weapon
        // is only listed, without ammunition.
        if (!holderEntity || _equipPool->Has(*holderEntity)) continue;
        EquipWeapon& equip = _equipPool->Add(*holderEntity);
        equip.WeaponConfig = request.WeaponConfig;
        equip.AmmoCount = request.WeaponConfig->AmmoCount;
        // Unforced, so that Equip adds the gift to the uses left instead of replacing them.
        equip.IsForceSetAmmo = false;
    }
}

void EquipWeaponSystem::EquipStep() {
    for (int entity : *_equips) {
        WeaponHolder* holder = _holders->Get(entity).Value.Get();
        if (holder) Equip(entity, *holder, _equipPool->Get(entity));
        // Removed whether or not equipping succeeded, so a bad request is reported once and not
        // again on the next run. It must follow Equip, which reads the request by reference.
        _equipPool->Del(entity);
    }
}

// The weapon already held gets no special case: its object is removed and built anew, and its uses
// carry over because they are kept in the holder's entry.
void EquipWeaponSystem::Equip(int holderEntity, WeaponHolder& holder, const EquipWeapon& request) {
    WeaponConfig* config = request.WeaponConfig;
    if (!config) {
        engine::Log::Error(
            "EquipWeaponSystem: an equip request names no weapon configuration; nothing is equipped");
        return;
    }
    const engine::GameObject* prefab = config->WeaponPrefab.Get();
    if (!prefab || !prefab->GetComponent<WeaponView>()) {
        engine::Log::Error("EquipWeaponSystem: the weapon \"" + config->Id +
                           "\" has no WeaponPrefab with a WeaponView on its root; nothing is equipped");
        return;
    }

    // The checks above leave the holder as it was, but from here the old weapon is given up. If
    // Instantiate fails below, the holder stays without a configuration and its Weapon handle
    // still names the removed entity.
    RemoveOldWeapon(holder);

    engine::Transform* hand = holder.WeaponDummy.Get();
    if (!hand) {
        engine::Log::Warning("EquipWeaponSystem: the WeaponHolder of " + holder.GetGameObject()->Name() +
                             " has no WeaponDummy; the weapon \"" + config->Id + "\" is held at its root");
        hand = holder.GetTransform();
    }
    const int weaponEntity = _world->NewEntity();
    engine::GameObject* weapon = engine::Instantiate(prefab, hand, false);
    if (!weapon) {
        _world->DelEntity(weaponEntity);  // Instantiate logged why
        return;
    }
    // Must come before the Melee and Shootable lookups below, which search by this entity for the
    // components registered here.
    EcsFactory::RegisterInEcs(weapon, *_world, weaponEntity);
    EcsFactory::SetParent(weaponEntity, holderEntity, *_world);
    _world->GetPool<WeaponOwnerData>().Add(weaponEntity).Owner = _world->PackEntityWithWorld(holderEntity);

    if (WeaponView* view = weapon->GetComponent<WeaponView>()) {
        engine::Transform* t = weapon->GetTransform();
        t->SetLocalPosition(view->EquipLocalPosition);
        t->SetLocalRotation(engine::Quat::Euler(view->EquipLocalRotation));
        ShowSprite(*view, config->Sprite);
    }

    holder.WeaponConfig = config;
    holder.Weapon = _world->PackEntityWithWorld(weaponEntity);

    // A weapon equipped without having been given first gets its entry here, starting from 0 uses.
    std::shared_ptr<WeaponData> data = GetOrCreateWeaponData(holder, *config);
    EcsFactory::GetOrCreate<WeaponDataComponent>(weaponEntity, *_world).WeaponData = data;
    // With 3 uses left and a request for 10, a forced request leaves 10 and an unforced one 13.
    data->AmmoCount = request.IsForceSetAmmo ? request.AmmoCount : data->AmmoCount + request.AmmoCount;

    // A melee weapon strikes with the holder's hit box; a shootable may bring an aim preview.
    auto& melees = _world->GetPool<RefComponent<Melee>>();
    auto& shootables = _world->GetPool<RefComponent<Shootable>>();
    // Melee is tested first, so a weapon that has both components gets a hit box but no aim
    // preview.
    if (melees.Has(weaponEntity)) {
        if (Melee* melee = melees.Get(weaponEntity).Value.Get()) GiveHitBox(holder, *melee, config->Id);
    } else if (shootables.Has(weaponEntity))
        if (const Shootable* shootable = shootables.Get(weaponEntity).Value.Get())
            CreateTrajectoryDrawer(weaponEntity, *shootable);

    // Sent last, when the holder, the weapon entity and the uses are already up to date for
    // whoever reacts. A missing message class is logged, but the weapon stays equipped.
    if (const std::optional<std::type_index> message = config->EquipEvent.Type())
        Messenger::Send(*message);
    else
        engine::Log::Error("EquipWeaponSystem: the weapon \"" + config->Id +
                           "\" names no message class in its EquipEvent (\"" + config->EquipEvent.typeName +
                           "\"); no equip message is sent");
}

void EquipWeaponSystem::UnequipStep() {
    for (int entity : *_unequips) {
        if (WeaponHolder* holder = _holders->Get(entity).Value.Get()) {
            RemoveOldWeapon(*holder);
            // Sent even when the holder held nothing. The holder's list is not touched, so
            // equipping the weapon again later finds its remaining uses.
            Messenger::Send<UIEvent_EquipWeapon0>();
        }
        _unequipPool->Del(entity);
    }
}

}  // namespace game
