/*
 * Drives one moving object through real frames and checks the points its trail keeps and the
 * ribbon drawn from them. Move shifts the object and then runs a frame, so each point records the
 * position after a step. Ribbon finds that object's draw in the pass of a camera named Eye, which
 * a test must make first. Expected ages count on frames of 1/64 s.
 */
#include "RenderTestSupport.h"

#include "engine/content/ContentTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;
using namespace engine::test;

namespace {

class Trails : public RenderTest {
protected:
    TrailRenderer* MakeTrail(glm::vec3 start = {0, 0, 0}) {
        // Replaces the object that Move and Ribbon work on, without destroying an earlier one.
        Object = GameObject::Create("Skid");
        Object->GetTransform()->SetPosition(start);
        TrailRenderer* trail = Object->AddComponent<TrailRenderer>();
        // Shorter than the 0.25 steps most tests take, so every such step leaves a point.
        trail->MinVertexDistance = 0.1f;
        return trail;
    }
    // Moves the object by `step` before each of `frames` frames.
    void Move(glm::vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            Transform* t = Object->GetTransform();
            t->SetPosition(t->Position() + step);
            Frame();
        }
    }
    // Null when the trail drew nothing. The pointer is good only until the next frame.
    const DynamicDraw* Ribbon() {
        for (const DynamicDraw& d : Pass("Eye").Dynamic)
            if (d.Object == Object->Id()) return &d;
        return nullptr;
    }
    GameObject* Object = nullptr;
};

}  // namespace

TEST_F(Trails, EmitsWhileEmittingAndAddsNothingWhileOff) {
    MakeCamera("Eye");
    TrailRenderer* trail = MakeTrail();
    Move({0.25f, 0, 0}, 8);
    ASSERT_EQ(trail->PositionCount(), 8);
    EXPECT_NEAR(trail->Points().back().Position.x, 2.0f, 1e-5f);
    ASSERT_NE(Ribbon(), nullptr);
    // Eight points make seven segments of two triangles each.
    EXPECT_EQ(Ribbon()->Vertices.size(), 7u * 6u);

    trail->Emitting = false;
    Move({0.25f, 0, 0}, 8);
    EXPECT_EQ(trail->PositionCount(), 8);
    EXPECT_NEAR(trail->Points().back().Position.x, 2.0f, 1e-5f);

    // Back on: a new piece, never joined to the old one across the gap.
    trail->Emitting = true;
    Move({0.25f, 0, 0}, 4);
    ASSERT_EQ(trail->PositionCount(), 12);
    EXPECT_TRUE(trail->Points()[8].StartsPiece);
    EXPECT_NEAR(trail->Points()[8].Position.x, 4.25f, 1e-5f);
    // The second piece has four points and so three segments. Joining the pieces would add an
    // eleventh segment.
    EXPECT_EQ(Ribbon()->Vertices.size(), (7u + 3u) * 6u);
}

// The first point needs no movement. After that, distance is measured from the last point kept,
// not from the last frame, so small steps add up until they reach the minimum.
TEST_F(Trails, AddsAPointOnlyOnceTheObjectHasMovedFarEnough) {
    MakeCamera("Eye");
    TrailRenderer* trail = MakeTrail();
    trail->MinVertexDistance = 0.5f;
    Move({0, 0, 0}, 10);
    EXPECT_EQ(trail->PositionCount(), 1);
    Move({0.2f, 0, 0}, 5);  // 0.2 and 0.4 are too near, 0.6 is a point, 0.8 and 1.0 are near it
    EXPECT_EQ(trail->PositionCount(), 2);
    EXPECT_NEAR(trail->Points()[1].Position.x, 0.6f, 1e-5f);
    Move({0.2f, 0, 0}, 1);
    ASSERT_EQ(trail->PositionCount(), 3);
    EXPECT_NEAR(trail->Points()[2].Position.x, 1.2f, 1e-5f);
}

// A point goes once its age reaches Time. At 1/64 s per frame the 16 newest points are 0 to 15
// frames old, and one of 16 frames is exactly 0.25 s old and already gone.
TEST_F(Trails, PointsExpireAfterTheirTime) {
    MakeCamera("Eye");
    TrailRenderer* trail = MakeTrail();
    trail->Time = 0.25f;  // 16 frames
    Move({0.25f, 0, 0}, 40);
    EXPECT_EQ(trail->PositionCount(), 16);
    const double now = Time::TimeSinceStart();
    for (const TrailRenderer::Point& p : trail->Points()) EXPECT_LT(now - p.Born, 0.25);
    // After 40 steps the points from steps 25 to 40 remain, so the oldest is at 25 × 0.25 = 6.25.
    EXPECT_NEAR(trail->Points().front().Position.x, 0.25f * 25, 1e-4f);

    trail->Emitting = false;
    // The last point was made on the final emitting frame. It is 15 frames old after this move and
    // expires on the next one.
    Move({0.25f, 0, 0}, 15);
    EXPECT_EQ(trail->PositionCount(), 1);
    Move({0.25f, 0, 0}, 1);
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(Ribbon(), nullptr);
}

TEST_F(Trails, WidthAndColourRunFromTheNewestPointToTheOldest) {
    struct Case {
        bool Flat;
        int WidthAxis;  // a trail along X seen from -Z spreads along Y; a flat one along Z
    };
    MakeCamera("Eye");
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.Flat);
        // Null in the first round. Before `::` the name means the class, while the argument is the
        // fixture's member.
        if (Object) Object::DestroyImmediate(Object);
        TrailRenderer* trail = MakeTrail();
        trail->Flat = c.Flat;
        trail->Time = 1.0f;
        trail->StartWidth = 0.4f;
        trail->EndWidth = 0.0f;
        trail->StartColor = Color{1, 0, 0, 1};
        trail->EndColor = Color{1, 0, 0, 0};
        // 33 steps leave the oldest point 32 frames old, halfway through its 1 s life. Its width
        // is then 0.2 and its alpha 0.5, and each edge lies half the width from the centre line:
        // 0.1 there and 0.2 at the newest point.
        Move({0.25f, 0, 0}, 33);  // the oldest point is half a second old
        const DynamicDraw* ribbon = Ribbon();
        ASSERT_NE(ribbon, nullptr);
        const DynamicDraw::Vertex& oldest = ribbon->Vertices.front();
        // Vertices run from the oldest segment to the newest, so this one, in the last triangle,
        // lies at the new end.
        const DynamicDraw::Vertex& newest = ribbon->Vertices[ribbon->Vertices.size() - 2];
        EXPECT_NEAR(std::abs(newest.Position[c.WidthAxis]), 0.2f, 1e-4f);
        EXPECT_NEAR(std::abs(oldest.Position[c.WidthAxis]), 0.1f, 1e-3f);
        EXPECT_NEAR(newest.Color.w, 1.0f, 1e-4f);
        EXPECT_NEAR(oldest.Color.w, 0.5f, 1e-3f);
        // 3 - WidthAxis swaps Y and Z, giving the axis along which the ribbon must have no
        // thickness.
        for (const DynamicDraw::Vertex& v : ribbon->Vertices)
            EXPECT_NEAR(v.Position[3 - c.WidthAxis], 0.0f, 1e-5f);
    }
}

TEST_F(Trails, ContentSetsTheFields) {
    RegisterContentTypes();
    GameObject* o = GameObject::CreateInert("Skid");
    auto* trail = o->AddComponent<TrailRenderer>();
    ReadContext ctx{"Car.json"};
    ASSERT_TRUE(ReadJson(R"({"Emitting": false, "Time": 2.5, "StartWidth": 0.3, "Flat": true,
                             "EndColor": {"r": 0, "g": 0, "b": 0, "a": 0}})",
                         *trail, ctx));
    // Emitting starts out true, as the other tests rely on, so false shows that the JSON was
    // applied.
    EXPECT_FALSE(trail->Emitting);
    EXPECT_FLOAT_EQ(trail->Time, 2.5f);
    EXPECT_FLOAT_EQ(trail->StartWidth, 0.3f);
    EXPECT_TRUE(trail->Flat);
    EXPECT_FLOAT_EQ(trail->EndColor.a, 0.0f);
    Object::DestroyImmediate(o);
}
