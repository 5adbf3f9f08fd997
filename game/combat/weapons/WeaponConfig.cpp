/*
 * Looks the tags up by Id in the shared content dictionary on each call and stores nothing in the
 * configuration.
 */
#include "game/combat/weapons/WeaponConfig.h"

#include "game/frame/Facade.h"
#include "game/world/catalogue/ContentComponent.h"

namespace game {

namespace {

const ContentComponent* ContentOf(const std::string& id) {
    const auto& contents = Facade::AllContentComponentsDictionary();
    auto it = contents.find(id);
    // Null for an unknown Id as well as for an entry whose reference is empty; both getters turn
    // either case into an empty string.
    return it == contents.end() ? nullptr : it->second.Get();
}

}  // namespace

std::string WeaponConfig::GetTag1() const {
    const ContentComponent* content = ContentOf(Id);
    return content ? content->Tag1() : std::string();
}

std::string WeaponConfig::GetTag2() const {
    const ContentComponent* content = ContentOf(Id);
    return content ? content->Tag2() : std::string();
}

}  // namespace game
