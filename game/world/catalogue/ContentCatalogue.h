#pragma once
/// The settings' catalogue as the sandbox screen's select button reads it.
#include "game/meta/ingame/SelectObjectCatalogue.h"

namespace game {

class ContentCatalogue final : public SelectObjectCatalogue {
public:
    /// The entry on the object's ContentComponent; none without one.
    std::optional<Entry> EntryOf(const ObjectPlaceHelper& object) const override;
    std::vector<std::string> AvailableContentIds() const override;

    /// The one instance the game installs as SelectObjectCatalogue::Current.
    static const ContentCatalogue& Instance();
    static void Install() { Current = &Instance(); }
};

}  // namespace game
