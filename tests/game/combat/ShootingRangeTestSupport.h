#pragma once
// The shipped shooting range, booted from the content folder at 1920 x 1080 with the game's systems:
// the player, its weapons and shots, screen objects found by path and pressed with the mouse.
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game::test {

inline const std::string kScreen = "Canvas/UI/UI_Ingame(Clone)/";

class ShootingRange : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1920, 1080, false);
        engine::UIInput::Reset();
        game::test::UseShippedScenes();
        engine::Random::Seed(7);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::UIInput::Reset();
        engine::Screen::Reset();
        GameTest::TearDown();
        engine::Content::ClearCache();
    }

    void Boot() {
        Loop->Boot("Map_ShootingRange");
        Frame(2);
    }
    WeaponHolder* Holder() {
        const auto players = engine::Object::FindObjectsOfType<Player>();
        return players.size() == 1 ? players[0]->GetComponent<WeaponHolder>() : nullptr;
    }
    engine::EcsWorld& World() { return *Facade::SharedData->World; }
    std::vector<int> Projectiles() {
        std::vector<int> out;
        for (int entity : World().Filter<Projectile>().End()) out.push_back(entity);
        return out;
    }
    static glm::vec2 Middle(const std::string& path) {
        const engine::GameObject* o = engine::GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        const auto corners = engine::ui::ScreenCorners(*o);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Presses the weapon-aim joystick with the mouse, holds it `frames` frames, and lets it go.
    void PressAim(int frames) {
        const glm::vec2 at = Middle(kScreen + "WeaponAimJoystick");
        engine::UIInput::PointerDown(0, at);
        Frame(frames);
        engine::UIInput::PointerUp(0, at);
        Frame();
    }
    // Presses the aim joystick as PressAim does and runs `laterFrames` more; returns the object
    // names of every projectile that existed in any of those frames, each once (shots end on
    // impact, so counting the survivors at the end would miss some).
    std::vector<std::string> ShotsOfPress(int heldFrames, int laterFrames) {
        std::map<std::pair<int, int>, std::string> seen;
        auto look = [&] {
            for (int entity : Projectiles())
                if (const engine::GameObject* o =
                        World().GetPool<GameObjectComponent>().Get(entity).Value.Get())
                    seen.emplace(std::pair(entity, static_cast<int>(World().GetEntityGen(entity))),
                                 o->Name());
        };
        const glm::vec2 at = Middle(kScreen + "WeaponAimJoystick");
        engine::UIInput::PointerDown(0, at);
        for (int i = 0; i < heldFrames; ++i) {
            Frame();
            look();
        }
        engine::UIInput::PointerUp(0, at);
        for (int i = 0; i < laterFrames + 1; ++i) {
            Frame();
            look();
        }
        std::vector<std::string> names;
        for (const auto& [key, name] : seen) names.push_back(name);
        return names;
    }
    void Equip(const std::string& id) {
        for (const auto& weapon : AssetsManager::WeaponConfigs())
            if (weapon->Id == id) {
                EquipWeaponEvent& event =
                    Facade::SharedData->EventsBus->NewEventSingleton<EquipWeaponEvent>();
                event.WeaponConfig = weapon.get();
                return;
            }
        ADD_FAILURE() << "no weapon " << id;
    }
};

}  // namespace game::test
