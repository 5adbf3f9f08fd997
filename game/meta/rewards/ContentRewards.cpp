/*
 * Implements two rewards about placeable content: SpawnItem puts a copy of an object into the
 * running map, and UnlockItem adds a content id to the player's saved unlocked items. Both
 * describe themselves by asking the object they refer to, and fall back to empty texts and an
 * empty sprite when it is missing. Spawning needs a live scene world, while unlocking touches only
 * the saved state.
 */
#include "game/meta/rewards/ContentRewards.h"

#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <algorithm>

namespace game {

namespace {

// Searches the whole list by exact id, so the cost grows with the number of unlocked items.
bool IsUnlocked(const std::string& id) {
    const auto& unlocked = Facade::State().OwnershipState.UnlockedItems;
    return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
}

}  // namespace

// ---- spawn ----

std::string SpawnItem::ItemId() const {
    const ContentComponent* content = Content.Get();
    return content ? content->ContentId() : std::string();
}

std::vector<std::string> SpawnItem::Titles() const {
    const ContentComponent* content = Content.Get();
    return {content ? content->Title() : std::string()};
}

std::string SpawnItem::Tag1() const {
    const ContentComponent* content = Content.Get();
    return content ? content->Tag1() : std::string();
}

std::string SpawnItem::Tag2() const {
    const ContentComponent* content = Content.Get();
    return content ? content->Tag2() : std::string();
}

std::vector<engine::Sprite> SpawnItem::Icons() const {
    const ContentComponent* content = Content.Get();
    // One entry is returned in either case; without content it is an empty sprite and not an empty
    // list.
    return {content ? content->Icon() : engine::Sprite{}};
}

void SpawnItem::GiveReward() {
    const ContentComponent* content = Content.Get();
    if (!content) {
        ReportOnce("helper is null");
        return;
    }
    // Held by reference to the shared pointer itself, so each step of the test below must pass
    // before the next one dereferences it.
    const auto& shared = Facade::SharedData;
    // The lobby runs no map, and the boot scene no scene world at all.
    if (Lobby::IsLobby() || !shared || !shared->World || !shared->World->IsAlive()) {
        engine::Log::Error("Game Is Not Init");
        return;
    }
    // The point is looked up only after the world test, so a spawn tried in the lobby is logged as
    // such and not as a missing point.
    const engine::Transform* point = SpawnPoint.Get();
    if (!point) {
        ReportOnce("SpawnItem: the spawn point is missing; nothing is spawned");
        return;
    }
    engine::GameObject* copy =
        engine::Instantiate(content->GetGameObject(), point->Position(), point->Rotation());
    // The copy has to be registered to take part in the map's systems; instantiating alone creates
    // just the scene object.
    if (copy) EcsFactory::RegisterInEcs(copy, *shared->World);
}

// ---- unlock ----

std::string UnlockItem::ItemId() const {
    const ObjectPlaceHelper* helper = Helper.Get();
    return helper ? helper->ContentId() : std::string();
}

std::vector<std::string> UnlockItem::Titles() const {
    const ObjectPlaceHelper* helper = Helper.Get();
    return {helper ? helper->Title() : std::string()};
}

std::string UnlockItem::Tag1() const {
    const ObjectPlaceHelper* helper = Helper.Get();
    // Two links can be missing here, the helper itself and its content component; either one gives
    // an empty tag.
    const ContentComponent* content = helper ? helper->GetContentComponent() : nullptr;
    return content ? content->Tag1() : std::string();
}

std::string UnlockItem::Tag2() const {
    const ObjectPlaceHelper* helper = Helper.Get();
    const ContentComponent* content = helper ? helper->GetContentComponent() : nullptr;
    return content ? content->Tag2() : std::string();
}

std::vector<engine::Sprite> UnlockItem::Icons() const {
    const ObjectPlaceHelper* helper = Helper.Get();
    return {helper ? helper->Icon() : engine::Sprite{}};
}

void UnlockItem::GiveReward() {
    const ObjectPlaceHelper* helper = Helper.Get();
    if (!helper) {
        ReportOnce("helper is null");
        return;
    }
    const std::string id = helper->ContentId();
    // The test keeps each id in the list once, so receiving the same unlock again leaves the saved
    // state as it was.
    if (!IsUnlocked(id)) Facade::State().OwnershipState.UnlockedItems.push_back(id);
}

bool UnlockItem::Has() const {
    const ObjectPlaceHelper* helper = Helper.Get();
    if (!helper) {
        ReportOnce("helper is null");
        // A missing helper counts as not held, so a pick-up with such a reward is not hidden as
        // fully collected.
        return false;
    }
    return IsUnlocked(helper->ContentId());
}

}  // namespace game
