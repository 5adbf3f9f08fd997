// The vehicle laser on a small world at 1/64 s frames: its damage ramp on one target and as it is
// swept over others, a wall, the sky or switched off; a target that is gone; and what the beam
// shows (line, hit effect, particles and the texture scale a frame late) when it burns nothing.
#include "VehicleWeaponTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/vehicleweapons/VehicleWeapon_Laser.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Up and back, where nothing stands.
const glm::vec3 kSky{0, 100, -100};

class VehicleLaser : public VehicleWeaponTest {
protected:
    void SetUp() override {
        VehicleWeaponTest::SetUp();
        Systems->Init();
        Targets["A"] = Target("A", {0, 0, 6});
        Targets["B"] = Target("B", {4, 0, 6});
        Targets["Wall"] = Target("Wall", {-4, 0, 6}, false);
    }

    // A laser at the origin looking along +Z, with a line, a particle system of its own and a hit
    // effect child with another; none of them playing.
    VehicleWeapon_Laser* MakeLaser() {
        GameObject* object = GameObject::Create("Laser");
        auto* line = object->AddComponent<LineRenderer>();
        line->SetEnabled(false);
        Beam = object->AddComponent<ParticleSystem>();
        Beam->Stop(true, true);
        GameObject* hit = GameObject::Create("HitEffect");
        hit->GetTransform()->SetParent(object->GetTransform(), false);
        Sparks = hit->AddComponent<ParticleSystem>();
        Sparks->StartLifetime = 0.05f;
        Sparks->Stop(true, true);
        auto* laser = object->AddComponent<VehicleWeapon_Laser>();
        laser->lineRenderer = line;
        laser->hitEffect = hit;
        return laser;
    }
    // Turns the laser at a target by name, at the empty sky ("Sky"), or switches it off ("Off").
    void Aim(VehicleWeapon_Laser& laser, const std::string& at) {
        laser.SetIsFire(at != "Off");
        if (at == "Off") return;
        const glm::vec3 point = at == "Sky" ? kSky : Targets.at(at)->GetTransform()->Position();
        laser.GetTransform()->LookAt(point);
    }
    std::string NameOf(int entity) {
        for (const auto& [name, object] : Targets)
            if (object->GetComponent<Health>() && EntityOf(object) == entity) return name;
        return "?";
    }

    std::map<std::string, GameObject*> Targets;
    ParticleSystem* Beam = nullptr;
    ParticleSystem* Sparks = nullptr;
};

struct Segment {
    const char* Aim;
    int Frames;
};
struct Tick {
    int Frame;
    std::string Target;
    float Value;
    friend bool operator==(const Tick&, const Tick&) = default;
};
void PrintTo(const Tick& t, std::ostream* os) {
    *os << "{frame " << t.Frame << ", " << t.Target << ", " << t.Value << "}";
}
void ExpectTicks(const std::vector<Tick>& actual, const std::vector<Tick>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].Frame, expected[i].Frame) << i;
        EXPECT_EQ(actual[i].Target, expected[i].Target) << i;
        EXPECT_FLOAT_EQ(actual[i].Value, expected[i].Value) << i;
    }
}

TEST_F(VehicleLaser, TheRampRestartsOnANewTargetOrAMissAndGoesOnAcrossAWall) {
    // 7 frames of 1/64 s are the first to reach shootCD 0.1; the contact frame itself deals nothing.
    struct Case {
        const char* Name;
        std::vector<Segment> Segments;
        std::vector<Tick> Ticks;
    };
    const Case cases[] = {
        {"held on one unit", {{"A", 22}}, {{7, "A", 1.0f}, {14, "A", 1.2f}, {21, "A", 1.4f}}},
        {"swept onto a second unit",
         {{"A", 15}, {"B", 8}},
         {{7, "A", 1.0f}, {14, "A", 1.2f}, {22, "B", 1.0f}}},
        {"onto a wall and back",
         {{"A", 15}, {"Wall", 5}, {"A", 7}},
         {{7, "A", 1.0f}, {14, "A", 1.2f}, {26, "A", 1.4f}}},
        {"a full miss",
         {{"A", 15}, {"Sky", 1}, {"A", 8}},
         {{7, "A", 1.0f}, {14, "A", 1.2f}, {23, "A", 1.0f}}},
        {"switched off for a frame",
         {{"A", 15}, {"Off", 1}, {"A", 8}},
         {{7, "A", 1.0f}, {14, "A", 1.2f}, {23, "A", 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        VehicleWeapon_Laser* laser = MakeLaser();
        std::vector<Tick> ticks;
        int frame = 0;
        for (const Segment& segment : c.Segments) {
            Aim(*laser, segment.Aim);
            for (int i = 0; i < segment.Frames; ++i, ++frame) {
                Frame();
                for (const Request& request : TakeRequests()) {
                    EXPECT_EQ(request.Reason, DamageReason::Vehicle);
                    ticks.push_back({frame, NameOf(request.To), request.Value});
                }
            }
        }
        ExpectTicks(ticks, c.Ticks);
        Object::DestroyImmediate(laser->GetGameObject());
    }
}

TEST_F(VehicleLaser, ATargetThatIsGoneReadsAsNoneAndTheOneBehindStartsTheRampAgain) {
    GameObject* behind = Target("Behind", {0, 0, 9});
    Targets["Behind"] = behind;
    VehicleWeapon_Laser* laser = MakeLaser();
    Aim(*laser, "A");
    std::vector<Tick> ticks;
    for (int frame = 0; frame < 26; ++frame) {
        if (frame == 10) {
            Remove(Targets.at("A"));
            Targets.erase("A");
            EXPECT_EQ(laser->targetHealth.Get(), nullptr);
        }
        Frame();
        for (const Request& request : TakeRequests())
            ticks.push_back({frame, NameOf(request.To), request.Value});
    }
    // Frame 10 is the first contact with the unit behind; its first tick comes 7 frames later.
    ExpectTicks(ticks, {{7, "A", 1.0f}, {17, "Behind", 1.0f}, {24, "Behind", 1.2f}});
}

TEST_F(VehicleLaser, OnSomethingWithoutHealthItOnlyDrawsTheBeamWithItsEffects) {
    VehicleWeapon_Laser* laser = MakeLaser();
    laser->mainTextureLength = 2.0f;
    laser->noiseTextureLength = 0.5f;
    laser->hitOffset = 0.25f;
    Remove(Targets.at("A"));  // a wall in its place
    Targets.erase("A");
    Target("Wall ahead", {0, 0, 6}, false);
    laser->SetIsFire(true);
    LineRenderer* line = laser->lineRenderer.Get();
    Transform* hit = laser->hitEffect->GetTransform();

    Frame();
    EXPECT_TRUE(line->Enabled());
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(line->GetPosition(1), glm::vec3(0, 0, 5.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->Position(), glm::vec3(0, 0, 5.25f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->Forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);  // along the normal
    EXPECT_TRUE(Beam->IsEmitting());
    EXPECT_TRUE(Sparks->IsEmitting());
    // The scale drawn is the one measured in the frame before.
    EXPECT_EQ(line->GetMaterial()->GetTextureScale("_MainTex"), glm::vec2(1.0f, 1.0f));
    Frame();
    EXPECT_NEAR(line->GetMaterial()->GetTextureScale("_MainTex").x, 11.0f, 1e-4f);
    EXPECT_NEAR(line->GetMaterial()->GetTextureScale("_Noise").x, 2.75f, 1e-4f);
    EXPECT_EQ(line->GetMaterial()->GetTextureScale("_Noise").y, 1.0f);
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_TRUE(TakeRequests().empty());
    }
    EXPECT_EQ(laser->targetHealth.Get(), nullptr);

    // A miss runs the beam its full length and stops only the hit effect's particles.
    Aim(*laser, "Sky");
    const glm::vec3 end = glm::normalize(kSky) * 50.0f;
    Frame();
    EXPECT_NEAR(glm::distance(line->GetPosition(1), end), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->Position(), end), 0.0f, 1e-3f);
    EXPECT_NEAR(laser->Length.x, 100.0f, 1e-3f);
    EXPECT_TRUE(Beam->IsEmitting());
    EXPECT_FALSE(Sparks->IsEmitting());
    Frame(8);
    EXPECT_FALSE(Sparks->IsPlaying());
    // The hit effect is among the weapon's own effects, so the next hit starts it again.
    laser->GetTransform()->LookAt(glm::vec3(0, 0, 6));
    Frame();
    EXPECT_TRUE(Sparks->IsEmitting());
    // Switched off: no line, no particles started.
    laser->SetIsFire(false);
    Frame();
    EXPECT_FALSE(line->Enabled());
    EXPECT_FALSE(Beam->IsEmitting());
    EXPECT_FALSE(Sparks->IsEmitting());
}

}  // namespace
