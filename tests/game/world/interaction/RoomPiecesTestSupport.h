#pragma once
// Room pieces on a small physics fixture: a camera tagged "MainCamera", boxes with collectors for
// the player, exits and interaction objects, and a counter that content callback lists can call.
// Frames are exact 1/64 s; the frame-end deletions of the pipelines are done by RunFrame.
#include "../../characters/collisions/CollisionTestSupport.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "engine/render/Camera.h"
#include "game/characters/player/Player.h"
#include "game/world/hideandseek/HideAndSeekRoomExit.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/RoomExitEvents.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionEvents.h"
#include "game/world/interaction/InteractionObject.h"

#include <string>

namespace game::test {

// Counts the calls a callback list makes on it.
class CallCounter : public engine::Component {
public:
    int Calls = 0;
    void Count() { ++Calls; }
};

class RoomPiecesTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        engine::RegisterComponent<CallCounter>("TestCallCounter");
        ENGINE_METHOD(CallCounter, Count);
    }

    // The main camera at `position`, looking along `forward`.
    engine::GameObject* MainCamera(glm::vec3 position, glm::vec3 forward = {0, 0, 1}) {
        engine::GameObject* object = engine::GameObject::Create("Camera");
        object->SetTag(engine::Camera::MainCameraTag);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetForward(forward);
        object->AddComponent<engine::Camera>();
        return object;
    }
    // A counter on its own object; `list` calls it.
    CallCounter* CounterFor(engine::CallbackList& list) {
        auto* counter = engine::GameObject::Create("Counter")->AddComponent<CallCounter>();
        list.Add(counter, "Count");
        return counter;
    }
    // A floating solid body with a collector, registered; `player` gives its entity ControlledByPlayer.
    engine::GameObject* Walker(const std::string& name, glm::vec3 position, bool player) {
        engine::GameObject* walker = Box(name, position, 60.0f, false, glm::vec3(0.6f, 1.8f, 0.6f));
        CollisionCollector* collector = Collect(walker);
        if (player) World().GetPool<ControlledByPlayer>().Add(collector->EcsEntity());
        return walker;
    }
    // A solid box child of `parent` at its local point.
    engine::GameObject* SolidChild(engine::GameObject* parent, const std::string& name, glm::vec3 local,
                                   glm::vec3 size) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        child->GetTransform()->SetLocalPosition(local);
        child->AddComponent<engine::BoxCollider>()->SetSize(size);
        return child;
    }
    engine::GameObject* TriggerChild(engine::GameObject* parent, const std::string& name, glm::vec3 local,
                                     glm::vec3 size) {
        engine::GameObject* child = SolidChild(parent, name, local, size);
        child->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return child;
    }
    int EntityOf(const engine::GameObject* object) {
        return object->GetComponent<CollisionCollector>()->EcsEntity();
    }
    engine::EcsEventBus& Bus() { return *Shared->EventsBus; }
    // The pipelines' last row: the frame's singleton events go.
    void EndFrameEvents() {
        Bus().DestroyEventSingleton<EnterRoomExitEvent>();
        Bus().DestroyEventSingleton<FinishInteractionObjectEvent>();
    }
};

}  // namespace game::test
