#pragma once
/// A reward that the game grants: the base of the reward kinds, held by reference in
/// configuration assets (each list element names its kind with "$type").
namespace game {

/// The kinds and the granting arrive with the rewards feature; lists of rewards can already be
/// authored (empty) and carried.
class RewardData {
public:
    virtual ~RewardData() = default;
};

}  // namespace game
