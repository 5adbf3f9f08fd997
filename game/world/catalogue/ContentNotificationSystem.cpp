#include "game/world/catalogue/ContentNotificationSystem.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/world/catalogue/ContentComponent.h"

namespace game {

void ContentNotificationSystem::Init(engine::EcsSystems&) {
    ContentsState& contents = Facade::State().ContentsState;
    if (contents.WasFirstCheckContentNotification) return;
    // Whatever their conditions: an entry that becomes available later was still there at first.
    for (const auto& entry : Facade::AllContentComponents()) {
        const ContentComponent* content = entry.Get();
        if (!content) continue;  // a template the content could not load; that was logged then
        const std::string id = content->ContentId();
        if (!id.empty()) contents.GetOrCreate(id).WasNewNotification = true;
    }
    // Persisted by the next auto-save.
    contents.WasFirstCheckContentNotification = true;
}

}  // namespace game
