/*
 * Turns each frame's tool input into one step of a state machine that carries an object along a
 * trace and then drops or destroys it. Tool 1 carries a new copy of the selected object, tool 2 an
 * object lifted from the map; both share the same trace and place search but treat a release
 * differently. The trace is rebuilt first in a carrying step, because the place search and the end
 * marker read its points. Whether the carried object is active is the result of the search, and
 * the release steps decide by it.
 */
#include "game/world/placing/PlayerObjectPlaceHelper.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/UIMain.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/PlacingComponents.h"
#include "game/world/sceneobjects/SelectableComponents.h"

namespace game {
namespace {

// A negative index gives an empty mask, since shifting by a negative count is undefined. Index 3
// gives 1u << 3, which is 8.
uint32_t LayerBit(const char* name) {
    const int layer = PhysicsLayers::Current().NameToLayer(name);
    return layer < 0 ? 0u : 1u << layer;
}

UI_Ingame* OpenIngameScreen() {
    UIMain* ui = Facade::UI();
    return ui && ui->IsOpen<UI_Ingame>() ? ui->Get<UI_Ingame>() : nullptr;
}

// An object whose entity is not set up, or whose packed handle no longer unpacks, counts as not
// busy. The tag is looked up in the world the handle unpacks to, not in the one given to Run.
bool IsBusyObject(const ObjectPlaceHelper& helper) {
    std::shared_ptr<engine::EcsWorld> world;
    int entity = -1;
    return helper.IsEcsInited && helper.PackedEcsEntity().Unpack(world, entity) &&
           world->GetPool<IsBusy>().Has(entity);
}

}  // namespace

bool PlayerObjectPlaceHelper::Validate(const std::string& sPrefix, Mode) {
    if (!meshRenderer) {
        engine::Log::Error(sPrefix + " meshRenderer is null");
        return false;
    }
    if (!_endDummy) {
        engine::Log::Error(sPrefix + " endDummy is null");
        return false;
    }
    return true;
}

glm::vec3 PlayerObjectPlaceHelper::ObjectDir() const {
    return engine::Quat::Euler(0.0f, objectDirAngle, 0.0f) * engine::Vec3::Forward();
}

void PlayerObjectPlaceHelper::Run(const PlayerInputData& input, engine::EcsWorld& world) {
    // Something else (a hazard, a life span) may have destroyed what the tool carries.
    if (_carrying && !_objectForPlace) {
        // Clearing through SetObjectForPlace resets _carrying, so this branch runs once per lost
        // object, and it still sends the deselect message. A stick that is still held starts
        // afresh from mode none on the next call.
        SetObjectForPlace(nullptr);
        ShowTrace(false);
        _mode = PlaceMode::none;
        return;
    }
    // If "ObjectForPlace" has no layer index its bit is 0, and the inverted mask then covers every
    // layer.
    const Masks masks{LayerBit("Default") | LayerBit("Ground"), ~LayerBit("ObjectForPlace")};
    const float dt = engine::Time::DeltaTime();
    // Runs before the mode is looked at, so the direction can be turned with nothing carried and
    // stays for the next placing. Left wins when both buttons are down. At 60 degrees per second a
    // frame of 0.02 s turns by 1.2 degrees.
    if (input.isObjectRotateL)
        objectDirAngle += rotateSpeed * dt;
    else if (input.isObjectRotateR)
        objectDirAngle -= rotateSpeed * dt;

    // Applies to a new copy and to a lifted object alike. The mode becomes waitRelease and not
    // none because the stick may still be held: with none, the switch below would start a new
    // carry in this same call.
    if (_objectForPlace && input.isObjectDelete) {
        EcsFactory::DestroyForObjectPlaceHelper(_objectForPlace.Get());
        SetObjectForPlace(nullptr);
        ShowTrace(false);
        _mode = PlaceMode::waitRelease;
    }
    const bool tool1 = input.joystickTool1.active;
    const bool tool2 = input.joystickTool2.active;
    // Both sticks must be released to leave this mode. The call then goes on into the switch as
    // mode none, which hides the trace and the marker.
    if (_mode == PlaceMode::waitRelease) {
        if (tool1 || tool2) return;
        _mode = PlaceMode::none;
    }
    if (!tool1) _reportedNoSelection = false;
    switch (_mode) {
        case PlaceMode::none:
            // Tool 1 is tested first and wins when both sticks are active. Either way the first
            // step runs in the frame of the press.
            if (tool1) {
                _mode = PlaceMode::place1;
                StepPlace1(input, world, masks);
            } else if (tool2) {
                _mode = PlaceMode::pickup;
                // The marker is switched on for tool 2 only, and stays on until an idle frame in
                // mode none hides it.
                ShowEndDummy(true);
                StepPickup(input, world, masks);
            } else {
                ShowTrace(false);
                ShowEndDummy(false);
            }
            return;
        case PlaceMode::pickup:
            StepPickup(input, world, masks);
            return;
        case PlaceMode::place1:
            StepPlace1(input, world, masks);
            return;
        case PlaceMode::place2:
            StepPlace2(input, world, masks);
            return;
        case PlaceMode::waitRelease:
            return;
    }
}

void PlayerObjectPlaceHelper::StepPickup(const PlayerInputData& input, engine::EcsWorld& world,
                                         const Masks& masks) {
    if (!input.joystickTool2.active) {
        ShowTrace(false);
        // The timer needs no reset here: with the reference gone, the next object hit counts as
        // new and sets it to zero.
        pickupObject.Reset();
        _mode = PlaceMode::none;
        return;
    }
    ShowTrace(true);
    if (engine::GameObject* hit = BuildTrace(masks)) {
        // The trace may hit a child of the object, so the helper is searched for up the parents.
        ObjectPlaceHelper* helper = Helper::GetComponentInParentRecursive<ObjectPlaceHelper>(hit);
        if (helper && !IsBusyObject(*helper)) {
            if (helper->IsEcsInited && world.IsEntityAlive(helper->EcsEntity()))
                EcsFactory::GetOrCreate<SelectRequest>(helper->EcsEntity(), world);
            // The first frame on an object only starts the count, and the limit must be exceeded,
            // not just reached. With pickupTime 1.5 and frames of 0.5 s the timer reads 0, 0.5,
            // 1.0, 1.5 and 2.0, so the lift comes on the fifth frame. Hitting a busy object or one
            // without a helper drops the count; a trace that hits nothing leaves it as it is.
            if (pickupObject.Get() != helper) {
                pickupObject = engine::ObjRef<ObjectPlaceHelper>(helper);
                pickupTimer = 0.0f;
            } else {
                pickupTimer += engine::Time::DeltaTime();
                if (pickupTimer > pickupTime) {
                    // The object is not moved yet in this frame; StepPlace2 does that from the
                    // next call on, while the stick is held.
                    _mode = PlaceMode::place2;
                    SetObjectForPlace(helper->GetGameObject());
                    helper->Prepare(world);
                    ProxyAnalytics::ItemMapPicked(helper->ContentId(), helper->Title());
                    pickupObject.Reset();
                }
            }
        } else {
            pickupObject.Reset();
        }
    }
    PutEndDummy();
}

void PlayerObjectPlaceHelper::StepPlace1(const PlayerInputData& input, engine::EcsWorld& world,
                                         const Masks& masks) {
    if (!input.joystickTool1.active) {
        TryPlace1(world);
        return;
    }
    // The copy is made once per press, on its first frame, and later frames find it already
    // carried. A missing sandbox, selection, copy or helper all end in the one failure branch,
    // which also destroys a copy that came without a helper.
    if (!_objectForPlace) {
        SandboxSharedData* sandbox = Sandbox();
        ObjectPlaceHelper* selected = sandbox ? sandbox->SelectedObject() : nullptr;
        engine::GameObject* copy = selected ? engine::Instantiate(selected->GetGameObject()) : nullptr;
        ObjectPlaceHelper* helper = copy ? copy->GetComponent<ObjectPlaceHelper>() : nullptr;
        if (!helper) {
            // Failure returns to mode none with the stick still held, so the attempt repeats on
            // each frame. The flag, cleared by Run once tool 1 is released, keeps that to one log
            // line.
            if (!_reportedNoSelection)
                engine::Log::Error(
                    "PlayerObjectPlaceHelper: no object is selected for placing; nothing is placed");
            _reportedNoSelection = true;
            if (copy) engine::Object::Destroy(copy);
            ShowTrace(false);
            _mode = PlaceMode::none;
            return;
        }
        SetObjectForPlace(copy);
        helper->Prepare(world);
    }
    PlaceProcedure(masks);
}

// Ends a tool 1 carry. The copy stays in the world only if it is active, meaning the last search
// pass found a place, and its content is not locked on ads; otherwise it is destroyed. Both
// outcomes end with nothing carried and mode none.
void PlayerObjectPlaceHelper::TryPlace1(engine::EcsWorld& world) {
    if (engine::GameObject* object = _objectForPlace.Get()) {
        ObjectPlaceHelper* helper = object->GetComponent<ObjectPlaceHelper>();
        const ContentComponent* content = helper ? helper->GetContentComponent() : nullptr;
        const bool locked = content && ProxyAds::IsLockOnAds(*content);
        if (object->ActiveSelf() && helper && !locked) {
            helper->OnDrop(world);
            // The use count, the first-use mark and the report share this one id. The screen's
            // counts are refreshed last, after the count has gone up.
            const std::string id = helper->ContentId();
            if (SandboxSharedData* sandbox = Sandbox()) {
                int& count = sandbox->PlaceItemUseCountDictionary.GetOrAdd(id);
                ++count;
            }
            Facade::State().ContentsState.SetWasFirstUse(id);
            ProxyAnalytics::ItemPlaced(id, helper->Title(), "menu", content ? content->Tag1() : std::string(),
                                       content ? content->Tag2() : std::string());
            if (UI_Ingame* screen = OpenIngameScreen()) screen->UpdateSelectButtonCountText();
        } else {
            // An inactive copy found no place and goes without a message; an active one was
            // refused for another reason, so the player is asked to select something else.
            if (object->ActiveSelf())
                if (UI_Ingame* screen = OpenIngameScreen()) screen->ShowSelectAnotherObjectUI();
            EcsFactory::DestroyForObjectPlaceHelper(object);
        }
        SetObjectForPlace(nullptr);
    }
    ShowTrace(false);
    _mode = PlaceMode::none;
}

void PlayerObjectPlaceHelper::StepPlace2(const PlayerInputData& input, engine::EcsWorld& world,
                                         const Masks& masks) {
    engine::GameObject* object = _objectForPlace.Get();
    if (!object) {
        _mode = PlaceMode::none;
        return;
    }
    if (input.joystickTool2.active) {
        PlaceProcedure(masks);
        return;
    }
    ObjectPlaceHelper* helper = object->GetComponent<ObjectPlaceHelper>();
    // A lifted object that found no place by the release is destroyed, not put back where it was
    // taken from. Unlike TryPlace1, this path has no ads check and leaves the use count alone.
    if (object->ActiveSelf() && helper) {
        helper->OnDrop(world);
        const ContentComponent* content = helper->GetContentComponent();
        ProxyAnalytics::ItemPlaced(helper->ContentId(), helper->Title(), "map",
                                   content ? content->Tag1() : std::string(),
                                   content ? content->Tag2() : std::string());
    } else {
        EcsFactory::DestroyForObjectPlaceHelper(object);
    }
    SetObjectForPlace(nullptr);
    ShowTrace(false);
    _mode = PlaceMode::none;
}

engine::GameObject* PlayerObjectPlaceHelper::BuildTrace(const Masks& masks) {
    engine::Camera* camera = TraceCamera();
    const engine::Transform* self = GetTransform();
    // Without a main camera the trace follows this component's own forward.
    const glm::vec3 forward = camera ? camera->GetTransform()->Forward() : self->Forward();
    const PlaceTraceSettings settings = TraceSettings(masks.Trace);
    const glm::vec3 start = self->TransformPoint(startPos);
    const glm::vec3 firstStep = PlaceTrace::TurnUp(forward, startAngle) * traceSegmentLenght;
    engine::GameObject* hit = PlaceTrace::Generate(start, firstStep, settings, _points);
    // The vector passed is the level sideways direction: a forward of (0, 0, 1) gives (1, 0, 0).
    PlaceTrace::BuildRibbon(_points, glm::vec3(forward.z, 0.0f, -forward.x), *self, settings, *_ribbon);
    // Later traces refill the same mesh object, so the filter is set only while it holds a
    // different one.
    if (engine::MeshRenderer* renderer = meshRenderer.Get())
        if (auto* filter = renderer->GetGameObject()->GetComponent<engine::MeshFilter>();
            filter && filter->SharedMesh() != _ribbon)
            filter->SetMesh(_ribbon);
    return hit;
}

void PlayerObjectPlaceHelper::PlaceProcedure(const Masks& masks) {
    ShowTrace(true);
    BuildTrace(masks);
    engine::GameObject* object = _objectForPlace.Get();
    ObjectPlaceHelper* helper = object ? object->GetComponent<ObjectPlaceHelper>() : nullptr;
    if (helper) {
        // The rotation comes from objectDirAngle alone, so a lifted object loses its former
        // heading and tilt. It is set before the passes because the search depends on it.
        object->GetTransform()->SetRotation(engine::Quat::LookRotation(ObjectDir()));
        // Each pass measures the bounds anew where the last pass left the object; once it was
        // deactivated it has no active colliders and measures as a point. A pass that measures
        // the same box as the one before (a move keeps the extents) gets the same answer, so the
        // search is not run again for it.
        std::optional<glm::vec3> place;
        engine::Bounds searched;
        glm::quat searchedRotation(1.0f, 0.0f, 0.0f, 0.0f);
        bool searchedOnce = false;
        for (int pass = 0; pass < 10; ++pass) {
            const engine::Bounds bounds = helper->Bounds();
            const glm::quat rotation = object->GetTransform()->Rotation();
            // The first pass has nothing to compare with and always searches. If it finds a place
            // and the box then measures the same, the other nine passes reuse that answer and
            // FindObjectPlace runs once.
            if (!searchedOnce || bounds.Extents != searched.Extents || rotation != searchedRotation) {
                place = PlaceTrace::FindObjectPlace(bounds, rotation, _points, masks.Clear);
                searched = bounds;
                searchedRotation = rotation;
                searchedOnce = true;
            }
            if (place) {
                object->SetActive(true);
                object->GetTransform()->SetPosition(*place);
            } else {
                // Also the signal for the release: TryPlace1 and StepPlace2 drop an active object
                // and destroy an inactive one.
                object->SetActive(false);
            }
        }
    }
    PutEndDummy();
}

// The reference and the flag must change together, since Run takes a set flag with an empty
// reference for an object destroyed elsewhere. Each call sends a message, even when nothing was
// carried before.
void PlayerObjectPlaceHelper::SetObjectForPlace(engine::GameObject* object) {
    _objectForPlace = engine::ObjRef<engine::GameObject>(object);
    _carrying = object != nullptr;
    if (object)
        Messenger::Send<UIEvent_ObjectSelect>();
    else
        Messenger::Send<UIEvent_ObjectDeselect>();
}

void PlayerObjectPlaceHelper::ShowTrace(bool show) {
    if (engine::MeshRenderer* renderer = meshRenderer.Get(); renderer && renderer->Enabled() != show)
        renderer->SetEnabled(show);
}

void PlayerObjectPlaceHelper::ShowEndDummy(bool show) {
    if (engine::Transform* marker = _endDummy.Get()) Helper::SafeSetActive(marker->GetGameObject(), show);
}

// An empty trace leaves the marker where it is; back() on an empty vector is undefined.
void PlayerObjectPlaceHelper::PutEndDummy() {
    if (engine::Transform* marker = _endDummy.Get(); marker && !_points.empty())
        marker->SetPosition(_points.back());
}

// The data is held weakly, so the tool does not keep it alive, and it is looked up again once
// expired. When the shared data is of another type the cast gives null, which callers must check.
SandboxSharedData* PlayerObjectPlaceHelper::Sandbox() {
    if (auto shared = _sandboxSharedData.lock()) return shared.get();
    auto sandbox = std::dynamic_pointer_cast<SandboxSharedData>(Facade::SharedData);
    _sandboxSharedData = sandbox;
    return sandbox.get();
}

// Looked up again whenever the kept reference is empty; the result may still be null, which
// BuildTrace allows for.
engine::Camera* PlayerObjectPlaceHelper::TraceCamera() {
    if (!_camera) _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
    return _camera.Get();
}

PlaceTraceSettings PlayerObjectPlaceHelper::TraceSettings(uint32_t hitMask) const {
    PlaceTraceSettings settings;
    settings.SegmentLength = traceSegmentLenght;
    settings.SegmentWidth = traceSegmentWidth;
    settings.SegmentAngleDown = traceSegmentAngleDown;
    settings.MaxPoints = traceMaxSegments;
    settings.HitMask = hitMask;
    return settings;
}

}  // namespace game
