#pragma once
// Weapons in the sandbox pipeline: the mode fixture with a player that holds weapons (a hand under
// its camera pivot), weapon configurations and templates written per test, a main camera placed by
// the test, and the weapon-aim joystick standing in for the player's input. Random draws are seeded.
#include "../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/player/Player.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/messages/Messenger.h"
#include "game/frame/settings/AssetsManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

class WeaponModeTest : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Messenger::Reset();
        engine::Random::Seed(20261227);
        Write("Player.json", R"({"name": "Player", "components": [
            {"$type": "Player"}, {"$type": "Health", "_maxHp": 50},
            {"$type": "WeaponHolder", "WeaponDummy": {"$obj": "hand"}},
            {"$type": "FPSCameraHolder", "Camera": {"$obj": "camera", "$comp": "VirtualCamera"}}],
          "children": [{"name": "Pivot", "position": [0, 0.7, 0], "children": [
            {"id": "camera", "name": "Camera", "components": [{"$type": "VirtualCamera"}]},
            {"id": "hand", "name": "Hand", "position": [0.2, -0.2, 0.3]}]}]})");
        Write("Shot.json", R"({"name": "Shot", "components": [
            {"$type": "Rigidbody", "useGravity": false, "angularDrag": 0}, {"$type": "SphereCollider", "radius": 0.05},
            {"$type": "CollisionCollector"}]})");
        // The player's input is the weapon-aim joystick alone, held while Aiming is set.
        _input = std::make_unique<ScopedStandIn>("PlayerInputSystem", [this](engine::EcsSystems& systems) {
            auto* shared = systems.GetShared<ASharedData>();
            PlayerInputData& input = shared->EventsBus->NewEventSingleton<PlayerInputData>();
            input = PlayerInputData{};
            input.joystickWeaponAim.active = Aiming;
        });
    }
    void TearDown() override {
        _input.reset();
        Messenger::Reset();
        engine::Time::SetTimeScale(1.0f);
        ModeTest::TearDown();
    }

    // A weapon configuration "Weapons/<name>" (Id = name, plus `config`'s fields) with the template
    // "Views/<name>" (root id "self"): a WeaponView and, unless `shootable` is null, a Shootable with
    // these extra fields that launches "Shot" from its muzzle half a unit ahead; then the extra
    // components and children.
    void WriteWeapon(const std::string& name, const char* shootable = "", const std::string& config = "",
                     const std::string& components = "", const std::string& children = "") {
        std::string parts =
            R"({"$type": "WeaponView", "EquipLocalPosition": [0.1, 0, 0.2], "EquipLocalRotation": [0, 10, 0]})";
        if (shootable) {
            parts += R"(, {"$type": "Shootable", "ProjectileSpeed": 20, "ProjectileLifeTime": 2,
                "ProjectilePrefab": {"$template": "Shot"}, "SpawnProjectileDummy": {"$obj": "muzzle"})";
            parts += std::string(*shootable ? ", " : "") + shootable + "}";
        }
        if (!components.empty()) parts += ", " + components;
        Write("Views/" + name + ".json",
              R"({"id": "self", "name": ")" + name + R"(", "components": [)" + parts +
                  R"(], "children": [{"id": "muzzle", "name": "Muzzle", "position": [0, 0, 0.5]})" +
                  (children.empty() ? "" : ", " + children) + "]}");
        Write("Weapons/" + name + ".json", R"({"$type": "WeaponConfig", "Id": ")" + name +
                                               R"(", "WeaponPrefab": {"$template": "Views/)" + name +
                                               R"("}, "EquipEvent": {"typeName": "UIEvent_EquipWeapon1"})" +
                                               (config.empty() ? "" : ", " + config) + "}");
    }
    // The settings with these start weapons (by name); later writes need a fresh cache.
    void SetStartWeapons(const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + (R"({"$asset": "Weapons/)" + name + "\"}");
        Write("WeaponsConfig.json", R"({"$type": "WeaponsConfig", "StartWeapons": [)" + list + "]}");
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "PlayerConfig": {"$asset": "PlayerConfig"}, "WeaponsConfig": {"$asset": "WeaponsConfig"}})");
        engine::Content::ClearCache();
        AssetsManager::Reset();
    }
    WeaponConfig* Config(const std::string& name) {
        for (const auto& weapon : AssetsManager::WeaponConfigs())
            if (weapon->Id == name) return weapon.get();
        ADD_FAILURE() << "no weapon " << name;
        return nullptr;
    }

    // Boots the sandbox scene with a main camera at the player's eye looking along +Z, and runs
    // the first frame, in which the player spawns with its start weapons.
    void BootAndSpawn() {
        Boot<SandboxGame>(kSandboxScene);
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag(engine::Camera::MainCameraTag);
        camera->AddComponent<engine::Camera>();
        camera->GetTransform()->SetPosition({0, 0.7f, 0});
        MainCamera = camera->GetTransform();
        Frame();
    }
    engine::EcsWorld& World() { return *Facade::SharedData->World; }
    Player* ThePlayer() {
        const auto players = engine::Object::FindObjectsOfType<Player>();
        return players.size() == 1 ? players[0] : nullptr;
    }
    WeaponHolder* Holder() {
        Player* player = ThePlayer();
        return player ? player->GetComponent<WeaponHolder>() : nullptr;
    }
    int PlayerEntity() { return ThePlayer()->EcsEntity(); }
    // The holder's weapon entity (it must be alive).
    int WeaponEntity() {
        EXPECT_TRUE(EcsFactory::IsValid(Holder()->Weapon));
        return Holder()->Weapon.Id;
    }
    Shootable* HeldShootable() {
        return World().GetPool<RefComponent<Shootable>>().Get(WeaponEntity()).Value.Get();
    }
    void Equip(WeaponConfig* config, int ammo = 0, bool force = false) {
        EquipWeaponEvent& event = Facade::SharedData->EventsBus->NewEventSingleton<EquipWeaponEvent>();
        event.WeaponConfig = config;
        event.AmmoCount = ammo;
        event.IsForceSetAmmo = force;
    }
    // The live projectiles' entities, oldest first.
    std::vector<int> Projectiles() {
        std::vector<int> out;
        for (int entity : World().Filter<Projectile>().End()) out.push_back(entity);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Holds the aim for `frames` frames, then releases it in the next one.
    void AimAndRelease(int frames) {
        Aiming = true;
        Frame(frames);
        Aiming = false;
        Frame();
    }

    bool Aiming = false;
    engine::Transform* MainCamera = nullptr;

private:
    std::unique_ptr<ScopedStandIn> _input;
};

}  // namespace game::test
