// One step of the placing tool while it carries an object: the 200-point trace (a ray per
// segment), the ribbon rebuilt along it, and the ten place searches among 200 objects. The figure
// is the time per step (the aim is under 1 ms).
//   BM_PlacingStep: the tool's own step. Its ten passes measure the object each time, and a pass
//     that measures the same box as the one before reuses that answer.
//   BM_PlacingStepTenFullSearches: the same pieces with all ten searches run in full.
// With /crate the trace's last metre ends in one crate, so every search walks back and bisects
// against it; with /pile a 5 x 5 x 4 pile of crates covers its last four metres and each box test
// overlaps up to eight of them (the worst case: Bullet's contact generation dominates).
// "placed_y" is where the carried copy ends up: on the crate's top (55.3 m) or the pile's (57 m).
#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/frame/Facade.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/PlaceTrace.h"
#include "game/world/placing/PlayerObjectPlaceHelper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using engine::GameObject;

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    return child;
}

// The carrying tool among 200 objects, its copy already lifted.
class CarryingScene {
public:
    explicit CarryingScene(bool pile) {
        engine::Time::SetFixedDeltaTime(1.0f / 64);
        game::RegisterGameTypes();
        auto layers = std::make_shared<game::PhysicsLayers>();
        layers->Names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water",
                         "UI",      "Ground",        "ObjectForPlace"};
        game::PhysicsLayers::Use(layers);
        const int obstacleLayer = layers->NameToLayer("Water");  // seen by the place search, not by the trace
        ClearMask = ~(1u << layers->NameToLayer("ObjectForPlace"));

        // Nothing on the trace's layers: it runs its full 200 points, from 250 m up, bending down to
        // a vertical fall along x = 0, z = 6.2 that ends 54.8 m up.
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(engine::Camera::MainCameraTag);
        camera->AddComponent<engine::Camera>();
        GameObject* player = GameObject::Create("Player");
        player->GetTransform()->SetPosition({0.0f, 250.0f, 0.0f});
        GameObject* trace = Child(player, "Trace");
        trace->AddComponent<engine::MeshFilter>();
        Tool = player->AddComponent<game::PlayerObjectPlaceHelper>();
        Tool->meshRenderer = trace->AddComponent<engine::MeshRenderer>();
        Tool->_endDummy = Child(player, "End")->GetTransform();

        // At the trace's end one crate (54.3 to 55.3 m up) or a pile of them (53 to 57 m up); the
        // rest of the 200 spread around it.
        int made = 0;
        const int reach = pile ? 2 : 0;
        for (int y = 0; y < (pile ? 4 : 1); ++y)
            for (int x = -reach; x <= reach; ++x)
                for (int z = -reach; z <= reach; ++z, ++made) {
                    GameObject* box = GameObject::Create("Pile");
                    box->SetLayer(obstacleLayer);
                    box->GetTransform()->SetPosition({x * 1.0f, (pile ? 53.5f : 54.8f) + y, 6.2f + z * 1.0f});
                    box->AddComponent<engine::BoxCollider>();
                }
        for (; made < 200; ++made) {
            GameObject* box = GameObject::Create("Around");
            box->SetLayer(obstacleLayer);
            const float angle = made * 0.7f, radius = 4.0f + (made % 20);
            box->GetTransform()->SetPosition(
                {radius * std::cos(angle), 50.0f + (made % 30), 6.2f + radius * std::sin(angle)});
            box->AddComponent<engine::BoxCollider>();
        }

        // The selected object: a 1 m crate standing on its pivot, copied at the first step.
        GameObject* crate = GameObject::CreateInert("Crate");
        GameObject* shape = GameObject::CreateInert("Box");
        shape->GetTransform()->SetParent(crate->GetTransform(), false);
        shape->GetTransform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        shape->AddComponent<engine::BoxCollider>();
        auto* selected = crate->AddComponent<game::ObjectPlaceHelper>();
        auto sandbox = std::make_shared<game::SandboxSharedData>();
        sandbox->SetSelectedObject(selected);
        game::Facade::SharedData = sandbox;
        World = engine::EcsWorld::Create();
        _loop.RunFrame(1.0f / 64);
        engine::Physics::SyncTransforms();
        Input.joystickTool1.active = true;
        Tool->Run(Input, *World);  // makes and lifts the copy
    }
    ~CarryingScene() {
        game::Facade::SharedData.reset();
        World->Destroy();
        game::PhysicsLayers::Reset();
    }

    void Report(benchmark::State& state) const {
        state.counters["trace_points"] = static_cast<double>(Tool->TracePoints().size());
        const GameObject* carried = Tool->_objectForPlace.Get();
        state.counters["placed_y"] =
            carried && carried->ActiveSelf() ? carried->GetTransform()->Position().y : -1.0;
    }

    game::PlayerObjectPlaceHelper* Tool = nullptr;
    std::shared_ptr<engine::EcsWorld> World;
    game::PlayerInputData Input;
    uint32_t ClearMask = 0;

private:
    engine::EngineLoop _loop;
};

void BM_PlacingStep(benchmark::State& state) {
    CarryingScene scene(state.range(0) != 0);
    for (auto _ : state) scene.Tool->Run(scene.Input, *scene.World);
    scene.Report(state);
}

// The tool's step taken apart: trace and ribbon as the tool builds them, then ten searches that
// each measure the object and search in full.
void BM_PlacingStepTenFullSearches(benchmark::State& state) {
    CarryingScene scene(state.range(0) != 0);
    game::PlayerObjectPlaceHelper& tool = *scene.Tool;
    GameObject* object = tool._objectForPlace.Get();
    const auto* helper = object->GetComponent<game::ObjectPlaceHelper>();
    game::PlaceTraceSettings settings;
    settings.HitMask = 1u;  // "Default"; "Ground" holds nothing here
    const engine::Transform& space = *tool.GetTransform();
    const glm::vec3 forward = engine::Camera::Main()->GetTransform()->Forward();
    std::vector<glm::vec3> points;
    engine::Mesh ribbon;
    for (auto _ : state) {
        game::PlaceTrace::Generate(space.TransformPoint(tool.startPos), forward * settings.SegmentLength,
                                   settings, points);
        game::PlaceTrace::BuildRibbon(points, glm::vec3(forward.z, 0.0f, -forward.x), space, settings,
                                      ribbon);
        for (int pass = 0; pass < 10; ++pass) {
            const auto place = game::PlaceTrace::FindObjectPlace(*helper, points, scene.ClearMask);
            object->SetActive(place.has_value());
            if (place) object->GetTransform()->SetPosition(*place);
        }
    }
    scene.Report(state);
}

}  // namespace

BENCHMARK(BM_PlacingStep)->ArgName("pile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacingStepTenFullSearches)->ArgName("pile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
