#pragma once
// A small scene for the spider: a ground box whose top is at y = 0, and spiders made in code with
// their legs (a MeshFilter each) and, when asked, an attack tentacle with a tip object.
#include "engine/core/Random.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/characters/spider/AttackTentacle.h"
#include "game/characters/spider/Foot.h"
#include "game/characters/spider/Spider.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {

class SpiderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
        engine::Random::Seed(44);
    }
    // A static box whose top face is at `top`, centred under (x, z).
    engine::GameObject* Block(float x, float z, float top, glm::vec3 size = {200.0f, 2.0f, 200.0f}) {
        engine::GameObject* box = engine::GameObject::Create("Ground");
        box->GetTransform()->SetPosition({x, top - size.y / 2.0f, z});
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        return box;
    }
    engine::GameObject* Ground() { return Block(0.0f, 0.0f, 0.0f); }

    struct Made {
        engine::GameObject* Object = nullptr;
        Spider* Creature = nullptr;
        std::vector<Foot*> Feet;
        AttackTentacle* Tentacle = nullptr;
        engine::GameObject* Top = nullptr;
    };
    // The spider's object with `feet` legs as children, built inactive and switched on so that the
    // spider wakes with its legs in place (as a template copy does).
    Made MakeSpider(int feet, glm::vec3 at = {0.0f, 1.0f, 0.0f}, bool tentacle = false,
                    engine::Transform* parent = nullptr) {
        Made made;
        made.Object = engine::GameObject::Create("Spider");
        made.Object->SetActive(false);
        if (parent) made.Object->GetTransform()->SetParent(parent, false);
        made.Object->GetTransform()->SetPosition(at);
        for (int i = 0; i < feet; ++i) {
            engine::GameObject* leg = engine::GameObject::Create("Foot" + std::to_string(i));
            leg->GetTransform()->SetParent(made.Object->GetTransform(), false);
            leg->AddComponent<engine::MeshFilter>();
            made.Feet.push_back(leg->AddComponent<Foot>());
        }
        if (tentacle) {
            engine::GameObject* arm = engine::GameObject::Create("Tentacle");
            arm->GetTransform()->SetParent(made.Object->GetTransform(), false);
            arm->AddComponent<engine::MeshFilter>();
            made.Tentacle = arm->AddComponent<AttackTentacle>();
            made.Top = engine::GameObject::Create("Top");
            made.Tentacle->top = engine::ObjRef<engine::Transform>(made.Top->GetTransform());
        }
        made.Creature = made.Object->AddComponent<Spider>();
        made.Object->SetActive(true);
        return made;
    }
    // The world point of a leg's last bone (where its tube ends).
    static glm::vec3 TipOf(const Tentacle& leg) {
        return leg.GetTransform()->TransformPoint(leg.bones.back());
    }
};

}  // namespace game::test
