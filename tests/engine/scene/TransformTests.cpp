/*
 * Pins down the rotation and vector conventions and checks that transforms follow them. The
 * SpaceConventions tests work on plain values without a scene: X is right, Y is up, Z is forward,
 * and angles are in degrees. The Transforms tests boot an empty scene and build small parent and
 * child chains, then compare world and local values with results worked out by hand. Comparisons
 * go through Near and SameRotation, because float results are rarely exact and one rotation has
 * two quaternions.
 */
#include "SceneTestSupport.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;
using namespace engine::test;

namespace {

class Transforms : public SceneTest {};

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    // The tolerance applies to each axis separately, not to the distance between the points.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(glm::quat a, glm::quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, up to
    // sign. The tolerance of 1e-4 therefore accepts rotations up to about 1.6 degrees apart.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << Quat::Angle(a, b) << " degrees";
}

}  // namespace

TEST(SpaceConventions, EulerAnglesTurnTheAxesAsTheGameExpects) {
    struct Case {
        glm::vec3 Euler;
        glm::vec3 Input;
        glm::vec3 Expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw 90: forward turns to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch 90: forward looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll 90: right turns up
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // Z, then X, then Y: roll takes right to up, pitch 90 takes up to forward, yaw 90 takes
        // forward to right.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Euler.x << "," << c.Euler.y << "," << c.Euler.z);
        EXPECT_TRUE(Near(Quat::Euler(c.Euler) * c.Input, c.Expected));
    }
    // The rightmost factor acts first: roll 50, then pitch 30, then yaw 40. Three different angles
    // make a wrong order show up, which a single-axis case could not do.
    const glm::quat composed =
        Quat::AngleAxis(40, {0, 1, 0}) * Quat::AngleAxis(30, {1, 0, 0}) * Quat::AngleAxis(50, {0, 0, 1});
    EXPECT_TRUE(SameRotation(Quat::Euler(30, 40, 50), composed));
}

TEST(SpaceConventions, ToEulerGivesAnglesInZeroTo360ThatRebuildTheRotation) {
    struct Case {
        glm::vec3 In;
        glm::vec3 Out;
    };
    // Negative angles and full turns are folded into range: -10 gives 350 and 450 gives 90. Pitch
    // 180 comes back as yaw 180 with roll 180, which is the same rotation.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 450, 0}, {0, 90, 0}},        {{89, 10, 0}, {89, 10, 0}},   {{180, 0, 0}, {0, 180, 180}},
        {{45, 270, 315}, {45, 270, 315}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.In.x << "," << c.In.y << "," << c.In.z);
        const glm::vec3 e = Quat::ToEuler(Quat::Euler(c.In));
        // Here the tolerance is in degrees, and wider than the default to leave room for float
        // error in converting there and back.
        EXPECT_TRUE(Near(e, c.Out, 1e-2f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quat::Euler(e), Quat::Euler(c.In)));
    }
    // Straight down: yaw and roll share an axis; the rotation still comes back.
    const glm::quat down = Quat::Euler(90, 30, 20);
    EXPECT_TRUE(SameRotation(Quat::Euler(Quat::ToEuler(down)), down));
}

TEST(SpaceConventions, LookRotationPointsForwardWithUpKeptUp) {
    // Includes straight up and almost straight down, where the direction is parallel or nearly
    // parallel to up and a sideways axis is hardest to derive.
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}, {-3, 0.5f, 2}};
    for (glm::vec3 d : dirs) {
        SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
        const glm::quat q = Quat::LookRotation(d);
        EXPECT_TRUE(Near(q * Vec3::Forward(), glm::normalize(d)));
        EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-4f);  // no roll
    }
    EXPECT_TRUE(Near(Quat::ToEuler(Quat::LookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(Near(Quat::ToEuler(Quat::LookRotation({0, -1, 1})), {45, 0, 0}, 1e-3f));
    // A zero direction has nothing to look along and gives the identity.
    EXPECT_TRUE(SameRotation(Quat::LookRotation({0, 0, 0}), Quat::Identity()));
    EXPECT_TRUE(Near(Quat::FromToRotation({1, 0, 0}, {0, 0, 1}) * glm::vec3(1, 0, 0), {0, 0, 1}));
    // Opposite vectors leave the turning axis open, since their cross product is zero. The test
    // asks only that the vector ends up in the right place.
    EXPECT_TRUE(Near(Quat::FromToRotation({1, 0, 0}, {-1, 0, 0}) * glm::vec3(1, 0, 0), {-1, 0, 0}));
}

TEST(SpaceConventions, VectorHelpers) {
    EXPECT_FLOAT_EQ(Vec3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f);
    // Turning from forward to right about up counts as positive, which agrees with yaw 90.
    // Swapping the two vectors flips the sign.
    EXPECT_FLOAT_EQ(Vec3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90.0f);
    // Zero length stays zero instead of dividing by zero.
    EXPECT_EQ(Vec3::Normalized({0, 0, 0}), glm::vec3(0));
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The target is 1 away and the step is 3, so the move stops at the target and does not
    // overshoot.
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}));
    // Length 5 is cut to 1 with the direction kept: 3/5 and 4/5.
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3}));
    // The factor 2 is clamped to 1, so the result is the end point and not (4, 4, 4).
    EXPECT_TRUE(Near(Vec3::Lerp({0, 0, 0}, {2, 2, 2}, 2.0f), {2, 2, 2}));
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 30, 0)), 30.0f, 1e-3f);
    EXPECT_NEAR(
        Quat::Angle(Quat::RotateTowards(Quat::Identity(), Quat::Euler(0, 90, 0), 30), Quat::Identity()),
        30.0f, 1e-2f);
}

TEST_F(Transforms, WorldAndLocalRoundTripUnderRotatedScaledParents) {
    BootEmpty();
    Transform* parent = GameObject::Create("parent")->GetTransform();
    Transform* child = GameObject::Create("child")->GetTransform();
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    // With false the child keeps its local values, so it takes on the parent's turn and scale at
    // once.
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 0, 0});
    // Yaw 90 takes +X to -Z: (1,0,0) scaled by 2 lands at (0,0,-2) from the parent.
    EXPECT_TRUE(Near(child->Position(), {1, 2, 1}));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(child->Position()), {1, 0, 0}));
    EXPECT_TRUE(Near(child->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));

    struct Case {
        glm::vec3 ParentEuler, ParentScale, WorldPos, WorldEuler;
    };
    const Case cases[] = {
        {{0, 90, 0}, {2, 2, 2}, {5, -1, 4}, {10, 20, 30}},
        {{30, 45, 60}, {1, 3, 0.5f}, {-2, 7, 1}, {0, 0, 0}},
        {{0, 0, 180}, {1, 1, 1}, {0, 0, 0}, {350, 10, 5}},
    };
    for (const Case& c : cases) {
        parent->SetLocalEulerAngles(c.ParentEuler);
        parent->SetLocalScale(c.ParentScale);
        // World values are set under a turned and scaled parent, so they must be converted to
        // local ones first. The checks then come back by several routes: the getters, the parent's
        // TransformPoint, and both matrices.
        child->SetPosition(c.WorldPos);
        child->SetRotation(Quat::Euler(c.WorldEuler));
        EXPECT_TRUE(Near(child->Position(), c.WorldPos));
        EXPECT_TRUE(SameRotation(child->Rotation(), Quat::Euler(c.WorldEuler)));
        EXPECT_TRUE(Near(parent->TransformPoint(child->LocalPosition()), c.WorldPos));
        const glm::mat4 m = child->LocalToWorldMatrix();
        EXPECT_TRUE(Near(glm::vec3(m * glm::vec4(0, 0, 0, 1)), c.WorldPos));
        EXPECT_TRUE(Near(glm::vec3(child->WorldToLocalMatrix() * glm::vec4(c.WorldPos, 1)), {0, 0, 0}));
        // Only the round trip is checked: whatever the parent's turn and uneven scale do to v, the
        // inverse call must undo.
        const glm::vec3 v{0.3f, -1.0f, 2.0f};
        EXPECT_TRUE(Near(child->InverseTransformVector(child->TransformVector(v)), v));
        EXPECT_TRUE(Near(child->InverseTransformDirection(child->TransformDirection(v)), v));
    }
}

TEST_F(Transforms, SetParentKeepsWorldValuesOrLocalValues) {
    BootEmpty();
    Transform* parent = GameObject::Create("parent")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 4, 2});
    Transform* a = GameObject::Create("a")->GetTransform();
    a->SetPosition({1, 2, 3});
    a->SetEulerAngles({0, 45, 0});
    a->SetParent(parent);  // world values stay
    EXPECT_TRUE(Near(a->Position(), {1, 2, 3}));
    EXPECT_TRUE(SameRotation(a->Rotation(), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(Near(a->LossyScale(), {1, 1, 1}));
    // The parent's scale is divided out: 1/2, 1/4, 1/2. X and Z share the same scale, so the yaw
    // between the two objects causes no skew and the world scale can stay at 1.
    EXPECT_TRUE(Near(a->LocalScale(), {0.5f, 0.25f, 0.5f}));

    Transform* b = GameObject::Create("b")->GetTransform();
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(parent, false);
    EXPECT_TRUE(Near(b->LocalPosition(), {1, 0, 0}));
    // The local (1, 0, 0) is doubled by the parent's scale, turned by yaw 90 to (0, 0, -2), and
    // added to (10, 0, 0).
    EXPECT_TRUE(Near(b->Position(), {10, 0, -2}));
    // Detaching keeps world values by default, just as attaching does.
    b->SetParent(nullptr);
    EXPECT_TRUE(Near(b->Position(), {10, 0, -2}));
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(Transforms, ChildrenSiblingsPathsAndCycles) {
    Scene* scene = BootEmpty();
    Transform* root = GameObject::Create("root")->GetTransform();
    Transform* a = GameObject::Create("a")->GetTransform();
    Transform* b = GameObject::Create("b")->GetTransform();
    Transform* c = GameObject::Create("c")->GetTransform();
    a->SetParent(root);
    b->SetParent(root);
    c->SetParent(b);
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(root->GetChild(1), b);
    // An index past the end gives nullptr. The path below is relative, so it leaves out root's own
    // name.
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_EQ(root->Find("b/c"), c);
    EXPECT_EQ(root->Find("b/x"), nullptr);
    EXPECT_EQ(c->Root(), root);
    EXPECT_TRUE(c->IsChildOf(*root));
    EXPECT_FALSE(root->IsChildOf(*c));

    // Moving b to the front pushes a from 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetAsLastSibling();
    EXPECT_EQ(b->GetSiblingIndex(), 1);

    LogCapture capture;
    // c is under b, which is under root, so this would close a cycle. The call logs an error and
    // root stays a root.
    root->SetParent(c);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "SetParent: 'root' cannot be put under its own descendant 'c'"));
    EXPECT_EQ(root->Parent(), nullptr);

    // Roots are ordered in their scene too.
    Transform* last = GameObject::Create("last")->GetTransform();
    // a, b and c have parents, so root and last are the only roots and last has index 1.
    EXPECT_EQ(last->GetSiblingIndex(), 1);
    last->SetAsFirstSibling();
    EXPECT_EQ(scene->Roots().front(), last->GetGameObject());
    // Releases only the direct children. a and b join root and last as roots, which makes four,
    // while c stays under b.
    root->DetachChildren();
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(scene->RootCount(), 4u);
    EXPECT_EQ(c->Parent(), b);
}

TEST_F(Transforms, RotateTranslateAndLookAt) {
    BootEmpty();
    Transform* parent = GameObject::Create("parent")->GetTransform();
    parent->SetEulerAngles({0, 90, 0});
    Transform* t = GameObject::Create("t")->GetTransform();
    t->SetParent(parent, false);

    t->Translate({0, 0, 1});  // along its own forward, which is world +X
    EXPECT_TRUE(Near(t->Position(), {1, 0, 0}));
    t->Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t->Position(), {1, 0, 1}));

    t->Rotate({90, 0, 0});  // pitch about its own right axis: looks down
    EXPECT_TRUE(Near(t->Forward(), {0, -1, 0}));
    t->SetLocalRotation(Quat::Identity());
    // The local rotation was just reset, so t faces world +X again through its parent. A yaw of 90
    // about world up takes that to -Z.
    t->Rotate({0, 1, 0}, 90, Space::World);
    EXPECT_TRUE(Near(t->Forward(), {0, 0, -1}));

    // The target is t's own position, (1, 0, 1), moved 5 along world Z, so the facing has to be
    // exactly +Z whatever the parent's turn.
    t->LookAt(glm::vec3(1, 0, 1) + glm::vec3(0, 0, 5));
    EXPECT_TRUE(Near(t->Forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(t->Up(), {0, 1, 0}));
    // Both position and facing turn about the origin: yaw 90 maps (x, 0, z) to (z, 0, -x), so (1,
    // 0, 1) becomes (1, 0, -1) and forward goes from +Z to +X.
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(t->Position(), {1, 0, -1}));
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
}
