#pragma once
// A figure holding a shotgun on a small scene: the figure's aimer aims from its chest at a marker
// (the aim dummy), the gun's pellets load at its hand, and a pellet template with the kit's
// projectile, a rigid body and a sphere collider.
#include "../../GameTestSupport.h"
#include "engine/kit/Aimer.h"
#include "engine/kit/KitProjectile.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/combat/kitweapons/Shotgun.h"

#include <string>
#include <vector>

namespace game::test {

class KitWeaponTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
        Figure = engine::GameObject::Create("Figure");
        Chest = engine::GameObject::Create("Chest")->GetTransform();
        Chest->SetParent(Figure->GetTransform(), false);
        Chest->SetLocalPosition({0, 1, 0});
        Marker = engine::GameObject::Create("Marker")->GetTransform();
        Marker->SetPosition({0, 1, 10});
        Aim = Figure->AddComponent<engine::Aimer>();
        Aim->aimOrigin = Chest;
        Aim->aimDummy = Marker;

        Hand = engine::GameObject::Create("Hand")->GetTransform();
        Hand->SetParent(Figure->GetTransform(), false);
        Hand->SetLocalPosition({0.5f, 1.2f, 0.3f});
        engine::GameObject* gun = engine::GameObject::Create("Gun");
        gun->GetTransform()->SetParent(Hand, false);
        Gun = gun->AddComponent<Shotgun>();
        Gun->owner = Figure;
        Gun->aimOrigin = Chest;
        Gun->projectileParent = Hand;
        Gun->power = 20.0f;
        Gun->instantiateOnFire = false;
        Gun->projectile = MakePellet();
        Gun->OnProjectileLoaded.Add([this](engine::GameObject* o) { Loaded.push_back(o); });
        Gun->OnProjectileFired.Add([this](engine::GameObject* o) { Fired.push_back(o); });
    }

    static engine::GameObject* MakePellet() {
        engine::GameObject* pellet = engine::GameObject::CreateInert("Pellet");
        pellet->AddComponent<engine::KitProjectile>();
        pellet->AddComponent<engine::Rigidbody>();
        pellet->AddComponent<engine::SphereCollider>();
        return pellet;
    }

    engine::GameObject* Figure = nullptr;
    engine::Transform* Chest = nullptr;
    engine::Transform* Marker = nullptr;
    engine::Transform* Hand = nullptr;
    engine::Aimer* Aim = nullptr;
    Shotgun* Gun = nullptr;
    std::vector<engine::GameObject*> Loaded;
    std::vector<engine::GameObject*> Fired;
};

}  // namespace game::test
