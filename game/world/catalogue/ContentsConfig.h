#pragma once
/// The content catalogue's configuration: every placeable object and offered weapon in authored
/// order, the object selected for placing until the player chooses another, and the rewards of
/// a content's first placing.
#include "engine/content/Asset.h"
#include "engine/scene/ObjRef.h"
#include "game/meta/rewards/RewardData.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <vector>

namespace game {

class ContentsConfig : public engine::Asset {
public:
    /// The whole catalogue: the ContentComponent on each entry's template.
    std::vector<engine::ObjRef<ContentComponent>> AllObjects;
    engine::ObjRef<ObjectPlaceHelper> DefaultSelectObject;
    /// Granted once per content id, when that content is first placed from the menu.
    RewardList FirstUseContentRewards;

    template <class V>
    void Visit(V& v) {
        v("AllObjects", AllObjects);
        v("DefaultSelectObject", DefaultSelectObject);
        v("FirstUseContentRewards", FirstUseContentRewards);
    }
};

}  // namespace game
