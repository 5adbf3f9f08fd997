/*
 * Describes weapon rewards and grants the kind that is owned for good. Both classes share the
 * file-local helpers, which accept a null config. Ownership is a list of weapon ids in the game
 * state: Has reads it for both kinds, and GiveOwnedWeapon::GiveReward appends to it, then queues
 * AddWeapon requests for the players of the running scene.
 */
#include "game/meta/rewards/WeaponRewards.h"

#include "game/characters/player/Player.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"

#include <algorithm>

namespace game {

namespace {

// What both weapon rewards show of their weapon; empty without one.
std::string IdOf(const WeaponConfig* config) {
    return config ? config->Id : std::string();
}
std::vector<std::string> TitlesOf(const WeaponConfig* config) {
    return {config ? config->Title : std::string()};
}
std::string Tag1Of(const WeaponConfig* config) {
    return config ? config->GetTag1() : std::string();
}
std::string Tag2Of(const WeaponConfig* config) {
    return config ? config->GetTag2() : std::string();
}
std::vector<engine::Sprite> IconsOf(const WeaponConfig* config) {
    return {config ? config->Sprite : engine::Sprite{}};
}

// A linear search by id, so two config assets with the same id count as one weapon.
bool IsOwned(const std::string& id) {
    const auto& owned = Facade::State().OwnershipState.OwnedWeapons;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// Every player of the running scene gets the weapon through its holder.
void TryAddWeapon(WeaponConfig& config) {
    // The lobby has no player; neither has the boot scene, where no scene world runs at all.
    if (Lobby::IsLobby()) return;
    // Shared data, its world and the world's alive flag are tested in this order because each test
    // needs the one before it.
    const auto& shared = Facade::SharedData;
    if (!shared || !shared->World || !shared->World->IsAlive()) return;
    engine::EcsWorld& world = *shared->World;
    auto& holders = world.GetPool<RefComponent<WeaponHolder>>();
    auto& adds = world.GetPool<AddWeapon>();
    // The requests go on new entities that carry only AddWeapon, so they do not match this filter
    // while it is being walked.
    for (int entity : world.Filter<RefComponent<WeaponHolder>>().Inc<RefComponent<Player>>().End()) {
        const engine::ObjRef<WeaponHolder> holder = holders.Get(entity).Value;
        AddWeapon& request = adds.Add(world.NewEntity());
        request.WeaponHolder = holder;
        request.WeaponConfig = &config;
    }
}

}  // namespace

std::string GiveWeapon::ItemId() const {
    return IdOf(WeaponConfig.Get());
}
std::vector<std::string> GiveWeapon::Titles() const {
    return TitlesOf(WeaponConfig.Get());
}
std::string GiveWeapon::Tag1() const {
    return Tag1Of(WeaponConfig.Get());
}
std::string GiveWeapon::Tag2() const {
    return Tag2Of(WeaponConfig.Get());
}
std::vector<engine::Sprite> GiveWeapon::Icons() const {
    return IconsOf(WeaponConfig.Get());
}

bool GiveWeapon::Has() const {
    // The member WeaponConfig hides the class of the same name here, so the type has to be written
    // with its full namespace.
    const ::game::WeaponConfig* config = WeaponConfig.Get();
    if (!config) ReportOnce("config is null");
    return config && IsOwned(config->Id);
}

std::string GiveOwnedWeapon::ItemId() const {
    return IdOf(WeaponConfig.Get());
}
std::vector<std::string> GiveOwnedWeapon::Titles() const {
    return TitlesOf(WeaponConfig.Get());
}
std::string GiveOwnedWeapon::Tag1() const {
    return Tag1Of(WeaponConfig.Get());
}
std::string GiveOwnedWeapon::Tag2() const {
    return Tag2Of(WeaponConfig.Get());
}
std::vector<engine::Sprite> GiveOwnedWeapon::Icons() const {
    return IconsOf(WeaponConfig.Get());
}

bool GiveOwnedWeapon::Has() const {
    const ::game::WeaponConfig* config = WeaponConfig.Get();
    if (!config) ReportOnce("config is null");
    return config && IsOwned(config->Id);
}

void GiveOwnedWeapon::GiveReward() {
    ::game::WeaponConfig* config = WeaponConfig.Get();
    if (!config) {
        ReportOnce("config is null");
        return;
    }
    // Leaving here keeps the id list free of duplicates and means that a repeated grant sends no
    // second request.
    if (IsOwned(config->Id)) return;
    // Recorded before the request, which may do nothing: in the lobby TryAddWeapon returns at
    // once, and the weapon is still owned.
    Facade::State().OwnershipState.OwnedWeapons.push_back(config->Id);
    TryAddWeapon(*config);
}

}  // namespace game
