#pragma once
/// One tab of the shop hub with its offers.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class ShopTabConfig : public engine::Asset {};

}  // namespace game
