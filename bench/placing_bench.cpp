// One step of the placing tool while it carries an object: the 200-point trace (a ray per
// segment), the ribbon rebuilt along it, and the ten place searches, among 200 objects of which a
// pile covers the trace's last points, so every search walks back and bisects. The figure is the
// time per step (the aim is under 1 ms); "placed_y" shows where the carried copy ends up, on top
// of the pile (57 m).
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

void BM_PlacingStep(benchmark::State& state) {
    engine::EngineLoop loop;
    engine::Time::SetFixedDeltaTime(1.0f / 64);
    game::RegisterGameTypes();
    auto layers = std::make_shared<game::PhysicsLayers>();
    layers->Names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water",
                     "UI",      "Ground",        "ObjectForPlace"};
    game::PhysicsLayers::Use(layers);
    const int obstacleLayer = layers->NameToLayer("Water");  // seen by the place search, not by the trace

    // Nothing on the trace's layers: it runs its full 200 points, from 250 m up, bending down to a
    // vertical fall along x = 0, z = 6.2 that ends 54.8 m up.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::MainCameraTag);
    camera->AddComponent<engine::Camera>();
    GameObject* player = GameObject::Create("Player");
    player->GetTransform()->SetPosition({0.0f, 250.0f, 0.0f});
    GameObject* trace = Child(player, "Trace");
    trace->AddComponent<engine::MeshFilter>();
    auto* tool = player->AddComponent<game::PlayerObjectPlaceHelper>();
    tool->meshRenderer = trace->AddComponent<engine::MeshRenderer>();
    tool->_endDummy = Child(player, "End")->GetTransform();

    // 200 objects: a 5 x 5 x 4 pile of 1 m boxes around the trace's last metres (53 to 57 m up),
    // the rest spread around it.
    int made = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = -2; x <= 2; ++x)
            for (int z = -2; z <= 2; ++z, ++made) {
                GameObject* box = GameObject::Create("Pile");
                box->SetLayer(obstacleLayer);
                box->GetTransform()->SetPosition({x * 1.0f, 53.5f + y, 6.2f + z * 1.0f});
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
    auto world = engine::EcsWorld::Create();
    loop.RunFrame(1.0f / 64);
    engine::Physics::SyncTransforms();

    game::PlayerInputData input;
    input.joystickTool1.active = true;
    tool->Run(input, *world);  // makes and lifts the copy
    for (auto _ : state) tool->Run(input, *world);

    state.counters["trace_points"] = static_cast<double>(tool->TracePoints().size());
    const GameObject* carried = tool->_objectForPlace.Get();
    state.counters["placed_y"] =
        carried && carried->ActiveSelf() ? carried->GetTransform()->Position().y : -1.0;
    game::Facade::SharedData.reset();
    world->Destroy();
}

}  // namespace

BENCHMARK(BM_PlacingStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
