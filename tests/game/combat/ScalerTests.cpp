// The scaler through the sandbox pipeline: while the player aims, the beam shows, points where the
// camera looks and steadily grows or shrinks a scalable object it hits within the tool's (or the
// object's own) limits; the beam costs one use per aim, none left means no beam; objects without
// a ScalerComponent keep their size; bad limits are reported and change nothing; a beam turned
// on again does not scale what it pointed at last time.
#include "WeaponTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/scaler/ScalerWeapon.h"
#include "game/combat/scaler/SimpleLaser.h"
#include "game/combat/weapons/WeaponData.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class Scaler : public WeaponModeTest {
protected:
    // Boots holding the scaler (these extra fields) with `uses` uses.
    void HoldScaler(const std::string& fields = "", int uses = 5) {
        WriteWeapon("Scaler", nullptr, R"("HasAmmo": true, "AmmoCount": )" + std::to_string(uses),
                    R"({"$type": "ScalerWeapon", "RaycastMask": -1, "laser": {"$obj": "beam", "$comp": "SimpleLaser"})" +
                        (fields.empty() ? "" : ", " + fields) + "}",
                    R"({"id": "beam", "name": "Beam", "components": [{"$type": "LineRenderer"},
                        {"$type": "SimpleLaser", "lineRenderer": {"$obj": "beam", "$comp": "LineRenderer"},
                         "hitEffect": {"$obj": "hit"}}],
                       "children": [{"id": "hit", "name": "Hit"}]})");
        SetStartWeapons({"Scaler"});
        BootAndSpawn();
    }
    ScalerWeapon* Tool() {
        auto& refs = World().GetPool<RefComponent<ScalerWeapon>>();
        return refs.Has(WeaponEntity()) ? refs.Get(WeaponEntity()).Value.Get() : nullptr;
    }
    // A kinematic 1-unit box ahead at eye height, scalable unless `scalable` is false.
    Transform* Box(glm::vec3 position, bool scalable = true, const char* limits = nullptr) {
        GameObject* o = GameObject::Create("Box");
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (scalable) {
            ScalerComponent* s = o->AddComponent<ScalerComponent>();
            if (limits) {
                s->overrideWeaponSettings = true;
                std::sscanf(limits, "%f %f", &s->minScale, &s->maxScale);
            }
        }
        return o->GetTransform();
    }
    int Uses() { return World().GetPool<WeaponDataComponent>().Get(WeaponEntity()).WeaponData->AmmoCount; }
    bool BeamShown() { return Tool()->laser->GetGameObject()->ActiveInHierarchy(); }
};

}  // namespace

TEST_F(Scaler, TheBeamScalesWithinTheLimitsAndHolds) {
    struct Case {
        float Speed;
        const char* Limits;  // the object's own, overriding the tool's
        float AfterHalfSecond;
        float End;
    };
    HoldScaler();
    for (const Case c : {Case{1.0f, nullptr, 1.5f, 2.0f}, Case{-1.0f, nullptr, 0.5f, 0.5f},
                         Case{1.0f, "0.2 5", 1.5f, 5.0f}}) {
        SCOPED_TRACE(std::to_string(c.Speed) + (c.Limits ? " override" : ""));
        Tool()->ScaleSpeed = c.Speed;
        Transform* box = Box({0.0f, 0.7f, 6.0f}, true, c.Limits);
        Frame();
        Aiming = true;
        Frame(32);
        EXPECT_NEAR(box->LocalScale().x, c.AfterHalfSecond, 2.0f / 64.0f);
        EXPECT_EQ(box->LocalScale().x, box->LocalScale().y);
        Frame(6 * 64);
        EXPECT_FLOAT_EQ(box->LocalScale().x, c.End);
        EXPECT_FLOAT_EQ(box->LocalScale().z, c.End);
        Aiming = false;
        Frame();
        EXPECT_FALSE(BeamShown());
        Object::DestroyImmediate(box->GetGameObject());
    }
}

TEST_F(Scaler, EachAimCostsOneUseAndNoUsesMeansNoBeam) {
    HoldScaler("", 2);
    Transform* box = Box({0.0f, 0.7f, 6.0f});
    Frame();
    EXPECT_FALSE(BeamShown());
    AimAndRelease(128);  // two seconds held
    EXPECT_EQ(Uses(), 1);
    AimAndRelease(2);
    EXPECT_EQ(Uses(), 0);
    const glm::vec3 size = box->LocalScale();
    Aiming = true;
    Frame(32);
    EXPECT_FALSE(BeamShown());
    EXPECT_EQ(box->LocalScale(), size);
}

TEST_F(Scaler, ABoxWithoutScalerComponentKeepsItsSize) {
    HoldScaler();
    Transform* box = Box({0.0f, 0.7f, 6.0f}, false);
    Frame();
    Aiming = true;
    Frame(64);
    EXPECT_TRUE(BeamShown());
    EXPECT_EQ(Tool()->Target(), box->GetGameObject());
    EXPECT_EQ(box->LocalScale(), glm::vec3(1.0f));
}

TEST_F(Scaler, LimitsWithTheMinimumAboveTheMaximumAreReportedOnceAndChangeNothing) {
    HoldScaler();
    Transform* box = Box({0.0f, 0.7f, 6.0f}, true, "3 0.5");
    Frame();
    LogCapture log;
    Aiming = true;
    Frame(32);
    EXPECT_EQ(box->LocalScale(), glm::vec3(1.0f));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Box"), std::string::npos);
}

TEST_F(Scaler, ABeamTurnedOnAgainDoesNotScaleWhatItLastPointedAt) {
    HoldScaler();
    Transform* box = Box({0.0f, 0.7f, 6.0f});
    Frame();
    AimAndRelease(8);
    const glm::vec3 size = box->LocalScale();
    ASSERT_GT(size.x, 1.0f);
    // Turned on again, the beam has no target in its first frame, though it still points at the
    // box (aimed at the sky the camera ray does not turn it) and finds it again from then on.
    MainCamera->SetRotation(glm::angleAxis(glm::radians(-80.0f), glm::vec3(1, 0, 0)));
    Aiming = true;
    Frame();
    EXPECT_EQ(box->LocalScale(), size);
    Frame(8);
    EXPECT_GT(box->LocalScale().x, size.x);
}
