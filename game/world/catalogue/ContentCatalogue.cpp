/*
 * Answers the sandbox screen's questions about content by joining two sources: the
 * ContentComponent on an object for id, icon, lock and condition, and the saved ContentsState for
 * what is unlocked by points.
 */
#include "game/world/catalogue/ContentCatalogue.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/ObjectPlaceHelper.h"

namespace game {

std::optional<SelectObjectCatalogue::Entry> ContentCatalogue::EntryOf(const ObjectPlaceHelper& object) const {
    const ContentComponent* content = object.GetContentComponent();
    if (!content) return std::nullopt;
    Entry entry;
    entry.Id = content->ContentId();
    entry.Icon = content->Icon();
    // The cast is null for content without a lock or with another kind of lock; MaxFreeUseCount
    // then keeps the default of Entry.
    if (const auto* lock = dynamic_cast<const LockOnAdsData*>(content->GetLockData()))
        entry.MaxFreeUseCount = lock->MaxFreeUseCount;
    // The saved state is looked up by entry.Id, so the id must be filled in first.
    entry.IsUnlockedByPoints = Facade::State().ContentsState.GetOrCreate(entry.Id).IsUnlockedByPoints;
    return entry;
}

std::vector<std::string> ContentCatalogue::AvailableContentIds() const {
    std::vector<std::string> ids;
    // Ids come in the order of the facade's list; empty references are skipped.
    for (const auto& entry : Facade::AllContentComponents())
        if (const ContentComponent* content = entry.Get(); content && content->IsConditionDone())
            ids.push_back(content->ContentId());
    return ids;
}

const ContentCatalogue& ContentCatalogue::Instance() {
    // Built on the first call, so it does not depend on the order in which other statics are set
    // up.
    static const ContentCatalogue catalogue;
    return catalogue;
}

}  // namespace game
