#pragma once
/// Per-content progress of the catalogue: which contents' new-notice was shown, first uses,
/// rarity points. Stored as the content ids and states in two parallel arrays.
#include "game/frame/save/AdvDictionary.h"

#include <functional>
#include <span>
#include <string>

namespace game {

struct ContentState {
    /// The new-content notice of this content was shown.
    bool WasNewNotification = false;
    bool WasFirstUse = false;
    /// Rarity points collected from loot boxes.
    int32_t Points = 0;
    /// The ad lock is lifted for good.
    bool IsUnlockedByPoints = false;

    template <class V>
    void Visit(V& v) {
        v("WasNewNotification", WasNewNotification);
        v("WasFirstUse", WasFirstUse);
        v("Points", Points);
        v("IsUnlockedByPoints", IsUnlockedByPoints);
    }
    friend bool operator==(const ContentState&, const ContentState&) = default;
};

class ContentsState {
public:
    bool WasFirstCheckContentNotification = false;
    /// Content id to state, in the order first seen. Stored as this record's "_keys"/"_values".
    AdvDictionary<std::string, ContentState> ContentStates;

    /// The id's state, made empty and stored on first access.
    ContentState& GetOrCreate(const std::string& id) { return ContentStates.GetOrAdd(id); }
    /// True while that content's new-notice has not been shown.
    bool IsNewNotification(const std::string& id) { return !GetOrCreate(id).WasNewNotification; }
    /// How many of these contents have had their new-notice shown. The caller passes the ids of the
    /// catalogue's contents whose condition is done, in catalogue order (the catalogue walk joins
    /// with the content catalogue); entries are made when missing.
    int GetWasNewNotificationCount(std::span<const std::string> doneContentIds);
    /// Marks the first use of a content or weapon id and queues the catalogue's first-use rewards.
    /// True when this call was the first use, false when it had been marked before (and nothing
    /// more happens).
    bool SetWasFirstUse(const std::string& id);
    /// The queueing step of a first use; the rewards feature sets it when the game's types are
    /// registered (a bare record queues nothing).
    static inline std::function<void()> QueueFirstUseRewards;

    template <class V>
    void Visit(V& v) {
        v("WasFirstCheckContentNotification", WasFirstCheckContentNotification);
        ContentStates.Visit(v);
    }
    friend bool operator==(const ContentsState&, const ContentsState&) = default;
};

}  // namespace game
