/*
 * Turns entities with a WaypointMarker into markers on the screen. Init caches the filters and
 * pools that Run uses, so it has to come first. Run makes a view for marked entities that have
 * none yet, then walks the view entities, follows each one's holder back to the marked entity, and
 * places and shows the view or hides it. A marker is thus two entities, joined by
 * WaypointMarkerHolder and by parenthood.
 */
#include "game/meta/waypoints/WaypointMarkerSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextFormat.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ui/UIMain.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/TimeFormat.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void WaypointMarkerSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    // Tagging an entity drops it from this filter, which keeps Spawn to one view for each marked
    // entity.
    _toSpawn = &world.Filter<WaypointMarker>().Exc<WasSpawnWaypointMarkerView>().End();
    _views = &world.Filter<RefComponent<WaypointMarkerView>>().Inc<WaypointMarkerHolder>().End();
    _markers = &world.GetPool<WaypointMarker>();
    _spawned = &world.GetPool<WasSpawnWaypointMarkerView>();
    _holders = &world.GetPool<WaypointMarkerHolder>();
    _viewRefs = &world.GetPool<RefComponent<WaypointMarkerView>>();
}

void WaypointMarkerSystem::Run(engine::EcsSystems& systems) {
    Spawn(systems.GetWorld());
    UpdateViews();
}

void WaypointMarkerSystem::Spawn(engine::EcsWorld& world) {
    UIMain* ui = UIMain::Instance();
    // With no holder yet nothing is tagged, so the waiting entities stay in the filter for a later
    // frame.
    engine::Transform* holder = ui ? ui->WaypointMarkersHolder() : nullptr;
    if (!holder) return;  // made once the screen manager is there
    for (int marked : *_toSpawn) {
        const WaypointMarkerView* prefab = _markers->Get(marked).ViewPrefab.Get();
        // Tagged before the template is checked, so an entity without one logs its error once and
        // not every frame.
        _spawned->Add(marked);
        if (!prefab) {
            engine::Log::Error("WaypointMarkerSystem: entity {} has a WaypointMarker without a view template", marked);
            continue;
        }
        WaypointMarkerView* view = engine::Instantiate(prefab, holder, false);
        const int viewEntity = world.NewEntity();
        // The view entity matches _views only with both its RefComponent, which
        // WaypointMarkerView::InitEcs adds, and the holder added next.
        EcsFactory::RegisterInEcs(view->GetGameObject(), world, viewEntity);
        _holders->Add(viewEntity).Entity = world.PackEntityWithWorld(marked);
        // As a child entity the view goes when the marked entity is destroyed.
        EcsFactory::SetParent(viewEntity, marked, world);
    }
}

void WaypointMarkerSystem::UpdateViews() {
    if (!_camera) _camera = engine::Camera::Main();
    const engine::Camera* camera = _camera.Get();
    UIMain* ui = UIMain::Instance();
    const engine::Canvas* canvas = ui ? ui->Canvas() : nullptr;
    for (int entity : *_views) {
        WaypointMarkerView* view = _viewRefs->Get(entity).Value.Get();
        if (!view) continue;
        const engine::EcsPackedEntityWithWorld& marked = _holders->Get(entity).Entity;
        // The order matters: the entity must be valid and carry a WaypointMarker before Get may
        // read its Target.
        const bool shown = EcsFactory::IsValid(marked) && EcsFactory::Has<WaypointMarker>(marked) &&
                           !EcsFactory::Has<HideWaypointMarkerView>(marked) &&
                           EcsFactory::Get<WaypointMarker>(marked).Target.Get() != nullptr;
        // Without a camera or a canvas the view is not moved, but it is still switched on or off
        // below.
        if (shown && camera && canvas) Place(*view, EcsFactory::Get<WaypointMarker>(marked), *camera, *canvas);
        Helper::SafeSetActive(view->GetGameObject(), shown);
    }
}

// Needs a marker whose Target is set, which UpdateViews has tested. Works in screen pixels up to
// the clamped point, then in canvas and parent space to move the view.
void WaypointMarkerSystem::Place(WaypointMarkerView& view, const WaypointMarker& marker,
                                 const engine::Camera& camera, const engine::Canvas& canvas) {
    engine::RectTransform* rect = view.Rect();
    const glm::vec3 point = marker.Target->Position() + marker.Offset;
    const engine::Transform* eye = camera.GetTransform();
    glm::vec2 screen = glm::vec2(camera.WorldToScreenPoint(point));
    // A negative dot product means the point is behind the camera, where the projection comes out
    // mirrored. Negating turns (300, 400) into (-300, -400), which the test below takes as off
    // screen.
    if (glm::dot(point - eye->Position(), eye->Forward()) < 0.0f) screen = -screen;

    const float scale = canvas.ScaleFactor();
    // Half the view's size in screen pixels: a width of 100 at a scale factor of 2 gives 100.
    const glm::vec2 half = (rect ? rect->Size() : glm::vec2(0.0f)) * 0.5f * scale;
    const glm::vec2 size(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
    // The whole view has to fit: with a screen 1080 wide and half.x at 50, x counts as on screen
    // only between 50 and 1030.
    const bool offScreen = !(screen.x > half.x && screen.x < size.x - half.x) ||
                           !(screen.y > half.y && screen.y < size.y - half.y);
    // std::clamp needs a lower bound no greater than the upper one. For a view wider than the
    // screen, say half.x 60 on a width of 100, std::max lifts the upper bound from 40 to 60.
    const glm::vec2 clamped(std::clamp(screen.x, half.x, std::max(half.x, size.x - half.x)),
                            std::clamp(screen.y, half.y, std::max(half.y, size.y - half.y)));

    if (offScreen) {
        engine::Transform* arrow = view._rotateDummy ? view._rotateDummy.Get() : view.GetTransform();
        const glm::vec2 towards = screen - clamped;
        // Both components, so a point to the left turns the arrow left and not right.
        arrow->SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(towards.y, towards.x))});
    }

    // The view's pivot goes to the clamped screen point, carried into its parent's space.
    const glm::vec2 canvasPoint = canvas.ScreenToCanvas(clamped);
    const engine::GameObject& object = *view.GetGameObject();
    const engine::Transform* parent = view.GetTransform()->Parent();
    const glm::vec2 inParent = parent ? engine::ui::Apply(glm::inverse(engine::ui::LocalToCanvas(*parent->GetGameObject())), canvasPoint)
                                      : canvasPoint;
    // Where the pivot is now, in the same space as inParent, so their difference is the move still
    // needed.
    const glm::vec2 pivotInParent = engine::ui::Apply(engine::ui::LocalToParent(object), {0.0f, 0.0f});
    if (rect) {
        // Shifting by the difference works whatever the anchors are: a pivot at (10, 0) bound for
        // (30, 5) adds (20, 5).
        rect->SetAnchoredPosition(rect->AnchoredPosition() + inParent - pivotInParent);
    } else {
        const glm::vec3 local = view.GetTransform()->LocalPosition();
        view.GetTransform()->SetLocalPosition(local + glm::vec3(inParent - pivotInParent, 0.0f));
    }

    if (engine::Text* label = view.DistanceText.Get())
        label->SetText(engine::Format(view.DistanceTextFormat, RoundHalfToEven(glm::distance(eye->Position(), point))));
    Helper::SafeSetActive(view.InvisibleView.Get(), offScreen);
    Helper::SafeSetActive(view.VisibleView.Get(), !offScreen);
}

}  // namespace game
