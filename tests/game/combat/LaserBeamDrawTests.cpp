// The laser beam as drawn: its textures repeat along the beam, so the drawn line's material scales
// "_MainTex" and "_Noise" by the beam's length times their lengths; a beam without a line renderer
// logs once and draws nothing.
#include "../../engine/render/RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/combat/melee/Laser.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class LaserBeamDraw : public engine::test::RenderTest {
protected:
    const DynamicDraw* LineOf(const GameObject* object) {
        for (const DynamicDraw& draw : Pass("Eye").Dynamic)
            if (draw.What == DynamicDraw::Kind::Line && draw.Object == object->Id()) return &draw;
        return nullptr;
    }
};

}  // namespace

TEST_F(LaserBeamDraw, TheTexturesScaleWithTheBeamsLength) {
    MakeCamera("Eye");
    GameObject* beam = GameObject::Create("Beam");
    beam->GetTransform()->SetPosition({-1, 0, 2});
    beam->AddComponent<LineRenderer>();
    Laser* laser = beam->AddComponent<Laser>();
    laser->_mainTextureLength = 1.0f;
    laser->_noiseTextureLength = 0.5f;
    laser->EndPoint = {3, 0, 2};
    laser->UpdateLaser(true);
    Frame();
    const DynamicDraw* line = LineOf(beam);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->MaterialData, nullptr);
    EXPECT_EQ(line->MaterialData->GetTextureScale("_MainTex"), glm::vec2(4, 1));
    EXPECT_EQ(line->MaterialData->GetTextureScale("_Noise"), glm::vec2(2, 1));

    laser->EndPoint = {-1, 0, 12};  // aimed again, further off
    laser->UpdateLaser(true);
    Frame();
    EXPECT_EQ(LineOf(beam)->MaterialData->GetTextureScale("_Noise"), glm::vec2(5, 1));
}

TEST_F(LaserBeamDraw, ABeamWithoutALineRendererLogsOnceAndDrawsNothing) {
    MakeCamera("Eye");
    GameObject* beam = GameObject::Create("Bare");
    Laser* laser = beam->AddComponent<Laser>();
    laser->EndPoint = {3, 0, 2};
    LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        laser->UpdateLaser(true);
        Frame();
    }
    int lines = 0;
    for (const std::string& text : capture.Texts(LogLevel::Error))
        lines += text.find("Bare") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(laser->IsLaserOn());
    EXPECT_EQ(LineOf(beam), nullptr);
}
