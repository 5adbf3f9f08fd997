#pragma once
/// A reward that the game grants: the base of the reward kinds, held by reference in
/// configuration assets (each list element names its kind with "$type"). A queued reward is the
/// configuration's own element, shared with the queue, never a copy.
#include "engine/content/Media.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RewardData {
public:
    virtual ~RewardData() = default;

    /// The placement name that the hard-currency analytics event reports.
    std::string From;

    /// What is given, as analytics names it.
    virtual std::string ItemId() const = 0;
    /// The reward popup's texts, one per cell.
    virtual std::vector<std::string> Titles() const = 0;
    /// The catalogue tags of what is given, or empty.
    virtual std::string Tag1() const = 0;
    virtual std::string Tag2() const = 0;
    /// The reward popup's icons, one per cell (paired with Titles by position).
    virtual std::vector<engine::Sprite> Icons() const = 0;
    /// Grants it now.
    virtual void GiveReward() = 0;
    /// The player already holds what it gives.
    virtual bool Has() const = 0;

    template <class V>
    void Visit(V& v) {
        v("From", From);
    }

protected:
    /// Logs a content problem of this reward once: pick-ups ask Has every frame.
    void ReportOnce(std::string_view text) const;

private:
    mutable bool _reported = false;
};

/// Marks the rewards that the development cheat lists may hold.
class ICheatReward {
public:
    virtual ~ICheatReward() = default;
};

/// A list of rewards as content holds it.
using RewardList = std::vector<std::shared_ptr<RewardData>>;

}  // namespace game
