// The aim preview on a small world: a weapon entity carrying the aimed trajectory and the preview
// request, and a drawer built in code (a ribbon renderer and a damage disc) owned by it. The
// ribbon's points along the path and up to the first obstacle, the double-sided quads over shared
// vertices, the disc, the fan, and values that draw nothing.
#include "../SystemsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/Math.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawerSystem.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class TrajectoryPreview : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        Write("GameSettings.json", R"({"$type": "GameSettings"})");
        Systems->Add<ProjectileTrajectoryDrawerSystem>();
        Systems->Init();
        Weapon = World().NewEntity();
        World().GetPool<ProjectileTrajectory>().Add(Weapon);
    }

    // A drawer at `at` whose weapon is the test's weapon entity.
    ProjectileTrajectoryDrawer* MakeDrawer(glm::vec3 at = glm::vec3(0.0f)) {
        GameObject* root = GameObject::Create("Drawer");
        root->GetTransform()->SetPosition(at);
        auto* drawer = root->AddComponent<ProjectileTrajectoryDrawer>();
        GameObject* ribbon = GameObject::Create("Ribbon");
        ribbon->GetTransform()->SetParent(root->GetTransform(), false);
        ribbon->AddComponent<MeshFilter>();
        drawer->MeshRenderer = ribbon->AddComponent<MeshRenderer>();
        GameObject* disc = GameObject::Create("Disc");
        disc->GetTransform()->SetParent(root->GetTransform(), false);
        drawer->DamageRadiusView = disc;
        EcsFactory::RegisterInEcs(root, World());
        drawer->OwnerEntity = World().PackEntityWithWorld(Weapon);
        return drawer;
    }
    ProjectileTrajectory& Trajectory() { return World().GetPool<ProjectileTrajectory>().Get(Weapon); }
    // Aims for this frame (the pipeline deletes the request after the drawer's system).
    DrawProjectileTrajectory& Aim(int projectiles = 1, float between = 0.0f, float radius = 0.0f) {
        auto& pool = World().GetPool<DrawProjectileTrajectory>();
        DrawProjectileTrajectory& draw = pool.Has(Weapon) ? pool.Get(Weapon) : pool.Add(Weapon);
        draw.ProjectilesCount = projectiles;
        draw.BetweenProjectilesAngle = between;
        draw.DamageRadius = radius;
        draw.RayCastLayerMask = LayerMask::Everything();
        return draw;
    }
    void Release() { World().GetPool<DrawProjectileTrajectory>().Del(Weapon); }
    void Run() {
        Frame();
        Systems->Run();
    }
    static std::shared_ptr<const Mesh> MeshOf(const ProjectileTrajectoryDrawer& drawer) {
        return drawer.MeshRenderer->GetComponent<MeshFilter>()->SharedMesh();
    }
    // The ribbon's middle line: the two vertices of each point (the ribbon's vertices come in
    // pairs, point by point, where consecutive quads share their edge).
    static std::vector<glm::vec3> Centres(const Mesh& mesh) {
        std::vector<glm::vec3> centres;
        for (size_t i = 0; i + 1 < mesh.vertices.size(); i += 2)
            centres.push_back((mesh.vertices[i] + mesh.vertices[i + 1]) * 0.5f);
        return centres;
    }
    GameObject* StaticBox(glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject* box = GameObject::Create("Box");
        box->GetTransform()->SetPosition(at);
        box->AddComponent<BoxCollider>()->SetSize(size);
        return box;
    }

    int Weapon = -1;
};

}  // namespace

// A point every SegmentLenght of path, the last at or beyond the life time: at 4 units a second,
// segments of 1 and a life of 2 s that is every 0.25 s, 9 points, 8 quads of 4 triangles. The
// points are written in the renderer's space.
TEST_F(TrajectoryPreview, TheRibbonHasAPointEverySegmentUntilTheLifeTime) {
    struct Case {
        const char* Name;
        glm::vec3 Gravity;
        float LifeTime;
        glm::vec3 DrawerAt;
        int Points;
    };
    const Case cases[] = {
        {"straight", {0, 0, 0}, 2.0f, {0, 0, 0}, 9},
        {"falling", {0, -8, 0}, 2.0f, {0, 0, 0}, 9},
        {"a life between two points", {0, 0, 0}, 2.1f, {0, 0, 0}, 10},
        {"a drawer away from the origin", {0, 0, 0}, 2.0f, {5, 1, 0}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProjectileTrajectoryDrawer* drawer = MakeDrawer(c.DrawerAt);
        drawer->SegmentWidth = 0.1f;
        Trajectory() = {{0, 2, 0}, {0, 0, 4}, c.Gravity, c.LifeTime};
        Aim();
        Run();
        EXPECT_TRUE(drawer->GetGameObject()->ActiveSelf());
        const std::shared_ptr<const Mesh> mesh = MeshOf(*drawer);
        ASSERT_NE(mesh, nullptr);
        const int quads = c.Points - 1;
        EXPECT_EQ(mesh->vertices.size(), static_cast<size_t>(2 * c.Points)) << "edges are shared";
        EXPECT_EQ(mesh->triangles.size(), static_cast<size_t>(quads * 4 * 3));
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_TRUE(mesh->uv.empty());
        const std::vector<glm::vec3> centres = Centres(*mesh);
        ASSERT_EQ(centres.size(), static_cast<size_t>(c.Points));
        for (int k = 0; k < c.Points; ++k) {
            const float t = 0.25f * static_cast<float>(k);
            const glm::vec3 expected =
                glm::vec3(0, 2, 0) + glm::vec3(0, 0, 4) * t + c.Gravity * (t * t * 0.5f);
            EXPECT_NEAR(glm::length(centres[k] - (expected - c.DrawerAt)), 0.0f, 1e-4f) << "point " << k;
            EXPECT_NEAR(glm::length(mesh->vertices[2 * k] - mesh->vertices[2 * k + 1]), 0.2f, 1e-5f);
        }
        // Each quad shows from both sides: every triangle has its reverse.
        for (size_t i = 0; i < mesh->triangles.size(); i += 12) {
            const auto& tr = mesh->triangles;
            EXPECT_EQ(std::vector<int32_t>(tr.begin() + i + 6, tr.begin() + i + 9),
                      (std::vector<int32_t>{tr[i], tr[i + 2], tr[i + 1]}));
            EXPECT_EQ(std::vector<int32_t>(tr.begin() + i + 9, tr.begin() + i + 12),
                      (std::vector<int32_t>{tr[i + 3], tr[i + 5], tr[i + 4]}));
        }
        Object::DestroyImmediate(drawer->GetGameObject());
    }
}

// A wall 3.5 segments ahead ends the ribbon at its face, with the disc there at the size of the
// damage radius; a trigger or a wall on a layer the shot ignores is passed through.
TEST_F(TrajectoryPreview, TheRibbonEndsAtTheFirstObstacleWithTheDamageDiscThere) {
    struct Case {
        const char* Name;
        bool Trigger;
        int Layer;
        float Radius;
        int Points;
        float EndZ;
    };
    const Case cases[] = {
        {"a wall", false, 0, 2.5f, 5, 3.5f},
        {"a wall, no damage radius", false, 0, 0.0f, 5, 3.5f},
        {"a trigger", true, 0, 2.5f, 9, 8.0f},
        {"a wall on an ignored layer", false, 3, 2.5f, 9, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* wall = StaticBox({0, 0, 4});
        wall->SetLayer(c.Layer);
        wall->GetComponent<BoxCollider>()->SetIsTrigger(c.Trigger);
        ProjectileTrajectoryDrawer* drawer = MakeDrawer();
        GameObject* disc = drawer->DamageRadiusView.Get();
        disc->SetActive(c.Radius <= 0.0f);  // starts the other way round
        Trajectory() = {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}, 2.0f};
        Aim(1, 0.0f, c.Radius).RayCastLayerMask = LayerMask{~(1u << 3)};
        Run();
        const std::vector<glm::vec3> centres = Centres(*MeshOf(*drawer));
        ASSERT_EQ(centres.size(), static_cast<size_t>(c.Points));
        EXPECT_NEAR(centres.back().z, c.EndZ, 1e-4f);
        EXPECT_EQ(disc->ActiveSelf(), c.Radius > 0.0f);
        if (c.Radius > 0.0f) {
            EXPECT_NEAR(glm::length(disc->GetTransform()->Position() - centres.back()), 0.0f, 1e-4f);
            EXPECT_EQ(disc->GetTransform()->LocalScale(), glm::vec3(c.Radius));
        }
        Object::DestroyImmediate(drawer->GetGameObject());
        Object::DestroyImmediate(wall);
    }
}

// Three projectiles 15 degrees apart make a 30-degree fan about world up, as long as the flight,
// in ConeSegmentsCount sectors (the apex and one more arc vertex than sectors), written as world
// points; the damage disc is hidden.
TEST_F(TrajectoryPreview, SeveralProjectilesDrawAFanInsteadOfARibbon) {
    struct Case {
        int Sectors;
    };
    const Case cases[] = {{20}, {4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sectors);
        ProjectileTrajectoryDrawer* drawer = MakeDrawer();
        drawer->ConeSegmentsCount = c.Sectors;
        drawer->DamageRadiusView->SetActive(true);
        const glm::vec3 apex{1, 2, 3};
        Trajectory() = {apex, {0, 0, 10}, {0, -9.81f, 0}, 1.5f};
        Aim(3, 15.0f, 4.0f);
        Run();
        const std::shared_ptr<const Mesh> mesh = MeshOf(*drawer);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->vertices.size(), static_cast<size_t>(c.Sectors + 2));
        ASSERT_EQ(mesh->triangles.size(), static_cast<size_t>(c.Sectors * 3));
        EXPECT_TRUE(mesh->normals.empty());
        EXPECT_EQ(mesh->vertices[0], apex);
        for (int i = 0; i <= c.Sectors; ++i) {
            const glm::vec3 arm = mesh->vertices[static_cast<size_t>(i) + 1] - apex;
            EXPECT_NEAR(glm::length(arm), 15.0f, 1e-3f) << "as long as the flight";
            EXPECT_NEAR(arm.y, 0.0f, 1e-4f);
            const float degrees = glm::degrees(std::atan2(arm.x, arm.z));
            EXPECT_NEAR(degrees, -15.0f + 30.0f * static_cast<float>(i) / static_cast<float>(c.Sectors),
                        1e-3f);
        }
        // Each sector's front (the cross product of its edges, as the renderer has it) faces up,
        // toward the eye over the muzzle.
        for (int k = 0; k < c.Sectors; ++k) {
            const int32_t* t = &mesh->triangles[static_cast<size_t>(3 * k)];
            EXPECT_EQ(t[0], 0);
            EXPECT_EQ(std::abs(t[1] - t[2]), 1);
            const glm::vec3 a = mesh->vertices[t[0]], b = mesh->vertices[t[1]], d = mesh->vertices[t[2]];
            EXPECT_GT(glm::cross(b - a, d - a).y, 0.0f) << "sector " << k;
        }
        EXPECT_FALSE(drawer->DamageRadiusView->ActiveSelf());
        Object::DestroyImmediate(drawer->GetGameObject());
    }
}

// The drawer shows only in frames with the request; each of those gets a new mesh.
TEST_F(TrajectoryPreview, TheDrawerShowsOnlyWhileItsWeaponIsAimed) {
    ProjectileTrajectoryDrawer* drawer = MakeDrawer();
    Trajectory() = {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}, 2.0f};
    Run();
    EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf());
    Aim();
    Run();
    EXPECT_TRUE(drawer->GetGameObject()->ActiveSelf());
    const std::weak_ptr<const Mesh> first = MeshOf(*drawer);
    Run();
    EXPECT_TRUE(first.expired()) << "a new mesh every aimed frame, the old one released";
    EXPECT_NE(MeshOf(*drawer), nullptr);
    Release();
    Run();
    EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf());
}

// Values that cannot step along the shot or cut the fan draw nothing: the drawer stays hidden,
// gets no mesh, and says so once however many frames it is aimed.
TEST_F(TrajectoryPreview, ValuesThatDrawNothingHideTheDrawerWithOneLine) {
    struct Case {
        const char* Name;
        float SegmentLenght;
        glm::vec3 Velocity;
        int Projectiles;
        int Sectors;
    };
    const Case cases[] = {
        {"segments of 0", 0.0f, {0, 0, 4}, 1, 20},
        {"negative segments", -1.0f, {0, 0, 4}, 1, 20},
        {"a launch speed of 0", 1.0f, {0, 0, 0}, 1, 20},
        {"a fan of no sectors", 1.0f, {0, 0, 4}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture capture;
        ProjectileTrajectoryDrawer* drawer = MakeDrawer();
        drawer->SegmentLenght = c.SegmentLenght;
        drawer->ConeSegmentsCount = c.Sectors;
        Trajectory() = {{0, 0, 0}, c.Velocity, {0, -9.81f, 0}, 2.0f};
        for (int frame = 0; frame < 5; ++frame) {
            Aim(c.Projectiles, 10.0f, 1.0f);
            Run();
        }
        EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf());
        EXPECT_EQ(MeshOf(*drawer), nullptr);
        const std::vector<std::string> errors = capture.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("/Drawer"), std::string::npos) << errors[0];
        Object::DestroyImmediate(drawer->GetGameObject());
    }
}

// A path of very many tiny steps is cut, with one line, rather than taking the frame.
TEST_F(TrajectoryPreview, AnEndlessRibbonIsCut) {
    LogCapture capture;
    ProjectileTrajectoryDrawer* drawer = MakeDrawer();
    drawer->SegmentLenght = 1e-6f;
    Trajectory() = {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}, 1e9f};
    Aim();
    Run();
    Aim();
    Run();
    EXPECT_TRUE(drawer->GetGameObject()->ActiveSelf());
    EXPECT_EQ(MeshOf(*drawer)->triangles.size(),
              static_cast<size_t>(ProjectileTrajectoryDrawerSystem::kMaxTraceSegments * 12));
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

// The drawer template's content check: a renderer with its mesh filter, values that draw, and no
// move, turn or scale from the drawer's root down to the renderer (the fan is in world space).
TEST_F(TrajectoryPreview, TheContentCheckNamesWhatADrawerTemplateGetsWrong) {
    struct Case {
        const char* Name;
        std::function<void(ProjectileTrajectoryDrawer&, GameObject& ribbon)> Spoil;
        std::vector<std::string> Errors;
    };
    const std::string away =
        " is not at the world origin without rotation or scale; the fan would be drawn away from the weapon";
    const Case cases[] = {
        {"complete", [](ProjectileTrajectoryDrawer&, GameObject&) {}, {}},
        {"moved",
         [](ProjectileTrajectoryDrawer& d, GameObject&) {
             d.GetTransform()->SetLocalPosition({0, 1, 0});
         },
         {"Drawer ProjectileTrajectoryDrawer's Drawer" + away}},
        {"ribbon turned",
         [](ProjectileTrajectoryDrawer&, GameObject& r) {
             r.GetTransform()->SetLocalRotation(Quat::Euler(0, 90, 0));
         },
         {"Drawer ProjectileTrajectoryDrawer's Ribbon" + away}},
        {"scaled",
         [](ProjectileTrajectoryDrawer& d, GameObject&) { d.GetTransform()->SetLocalScale(glm::vec3(2)); },
         {"Drawer ProjectileTrajectoryDrawer's Drawer" + away}},
        {"no renderer",
         [](ProjectileTrajectoryDrawer& d, GameObject&) { d.MeshRenderer = nullptr; },
         {"Drawer ProjectileTrajectoryDrawer missing MeshRenderer"}},
        {"no mesh filter",
         [](ProjectileTrajectoryDrawer&, GameObject& r) {
             Object::DestroyImmediate(r.GetComponent<MeshFilter>());
         },
         {"Drawer ProjectileTrajectoryDrawer's MeshRenderer has no MeshFilter beside it"}},
        {"no segments",
         [](ProjectileTrajectoryDrawer& d, GameObject&) { d.SegmentLenght = 0.0f; },
         {"Drawer ProjectileTrajectoryDrawer's SegmentLenght is not above 0"}},
        {"no sectors",
         [](ProjectileTrajectoryDrawer& d, GameObject&) { d.ConeSegmentsCount = 0; },
         {"Drawer ProjectileTrajectoryDrawer's ConeSegmentsCount is not above 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* root = GameObject::CreateInert("Drawer");
        auto* drawer = root->AddComponent<ProjectileTrajectoryDrawer>();
        GameObject* ribbon = GameObject::CreateInert("Ribbon");
        ribbon->GetTransform()->SetParent(root->GetTransform(), false);
        ribbon->AddComponent<MeshFilter>();
        drawer->MeshRenderer = ribbon->AddComponent<MeshRenderer>();
        c.Spoil(*drawer, *ribbon);
        LogCapture log;
        EXPECT_EQ(drawer->Validate(std::string("Drawer"), IValidate::Mode::Prefab), c.Errors.empty());
        EXPECT_EQ(log.Texts(LogLevel::Error), c.Errors);
        Object::DestroyImmediate(root);
    }
}
