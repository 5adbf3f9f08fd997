/*
 * Builds the text forms of an item: a rich-text sprite tag, and that tag joined with a separator
 * and the formatted count.
 */
#include "game/meta/inventory/ItemConfig.h"

#include "engine/core/Log.h"
#include "game/frame/utils/NumberFormatUtils.h"

namespace game {

std::string ItemConfig::GetIconString() const {
    return "<sprite name=\"" + TextSpriteName + "\">";
}

const ItemConfig* ItemData::ConfigOrReport() const {
    const ItemConfig* config = Config.Get();
    // The flag keeps repeated calls from flooding the log; they still return null.
    if (!config && !_reportedMissingConfig) {
        _reportedMissingConfig = true;
        engine::Log::Error("ItemData has no ItemConfig (count {}); it is skipped", Count);
    }
    return config;
}

std::string ItemData::ToStringWithIcon(const std::string& separator) const {
    const ItemConfig* config = ConfigOrReport();
    // Without a config the icon part is empty, but the separator and count remain.
    return (config ? config->GetIconString() : std::string()) + separator +
           NumberFormatUtils::GetStringFromDouble(Count);
}

}  // namespace game
