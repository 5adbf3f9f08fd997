#pragma once
/// What the sandbox screen's select button reads of the object catalogue: the entry of the
/// selected object (its icon and ad lock) and which contents are available. The catalogue
/// installs itself as Current; while there is none, the count text is empty and the badge hidden.
#include "engine/content/Media.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ObjectPlaceHelper;

class SelectObjectCatalogue {
public:
    /// One catalogue entry as the select button needs it.
    struct Entry {
        std::string Id;
        engine::Sprite Icon;
        /// Placings allowed before the entry is locked behind a rewarded ad; none: no ad lock.
        std::optional<int> MaxFreeUseCount;
        /// Unlocked for good by the player's points: never ad-locked.
        bool IsUnlockedByPoints = false;
    };

    virtual ~SelectObjectCatalogue() = default;
    /// The entry of a placeable object, or none when it is not in the catalogue.
    virtual std::optional<Entry> EntryOf(const ObjectPlaceHelper& object) const = 0;
    /// The ids of the contents whose condition is done, in catalogue order.
    virtual std::vector<std::string> AvailableContentIds() const = 0;

    static inline const SelectObjectCatalogue* Current = nullptr;
};

}  // namespace game
