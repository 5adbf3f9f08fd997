// The laser beam view its driver aims: switched on, its line runs from the beam's object to
// EndPoint; the hit effect sits just off the surface looking out along the normal; the effects
// under the beam and those under the hit effect play and stop apart.
#include "../../engine/scene/SceneTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/combat/melee/Laser.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class LaserView : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        GameObject* beam = GameObject::Create("Beam");
        beam->GetTransform()->SetPosition({1, 2, 3});
        Line = beam->AddComponent<LineRenderer>();
        Line->SetEnabled(false);
        BeamParticles = beam->AddComponent<ParticleSystem>();
        BeamParticles->PlayOnAwake = false;
        Beam = beam->AddComponent<Laser>();
        GameObject* hit = GameObject::Create("Hit");
        HitParticles = hit->AddComponent<ParticleSystem>();
        HitParticles->PlayOnAwake = false;
        Beam->_hitEffect = hit->GetTransform();
        Frame();
    }
    Laser* Beam = nullptr;
    LineRenderer* Line = nullptr;
    ParticleSystem* BeamParticles = nullptr;
    ParticleSystem* HitParticles = nullptr;
};

}  // namespace

TEST_F(LaserView, TheLineRunsFromTheBeamToItsEndPointWhileOn) {
    Beam->EndPoint = {1, 2, 9};
    Beam->UpdateLaser(true);
    EXPECT_TRUE(Beam->IsLaserOn());
    ASSERT_EQ(Line->PositionCount(), 2);
    EXPECT_EQ(Line->GetPosition(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(Line->GetPosition(1), glm::vec3(1, 2, 9));
    EXPECT_FLOAT_EQ(Beam->_length.x, 6.0f);
    Beam->UpdateLaser(false);
    EXPECT_FALSE(Line->Enabled());
}

TEST_F(LaserView, TheHitEffectSitsOffTheSurfaceLookingAlongItsNormal) {
    Beam->UpdateHitEffect({0, 1, 5}, {0, 0, -1});
    const Transform* hit = Beam->_hitEffect.Get();
    EXPECT_NEAR(hit->Position().z, 4.9f, 1e-5f);
    EXPECT_NEAR(hit->Forward().z, -1.0f, 1e-5f);
}

TEST_F(LaserView, TheBeamsEffectsAndTheHitEffectPlayAndStopApart) {
    Beam->SetActiveAllEffects(true);
    EXPECT_TRUE(BeamParticles->IsEmitting());
    EXPECT_FALSE(HitParticles->IsPlaying());  // not under the beam
    Beam->SetActiveHitEffect(true);
    EXPECT_TRUE(HitParticles->IsEmitting());
    Frame(8);
    Beam->SetActiveAllEffects(false);
    Beam->SetActiveHitEffect(false);
    EXPECT_FALSE(BeamParticles->IsEmitting());
    EXPECT_FALSE(HitParticles->IsEmitting());
}
