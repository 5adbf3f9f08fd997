#pragma once
/// The catalogue rewards: an object spawned into the running map, and a catalogue entry unlocked
/// for good.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/meta/rewards/RewardData.h"

namespace game {

class ContentComponent;
class ObjectPlaceHelper;

class SpawnItem : public RewardData {
public:
    /// The catalogue entry on the template to spawn.
    engine::ObjRef<ContentComponent> Content;
    engine::ObjRef<engine::Transform> SpawnPoint;

    std::string ItemId() const override;
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override;
    std::string Tag2() const override;
    std::vector<engine::Sprite> Icons() const override;
    /// A copy of the template at the spawn point, registered in the running scene's world; nothing
    /// where no map runs (the lobby, the boot scene).
    void GiveReward() override;
    bool Has() const override { return false; }

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("Content", Content);
        v("SpawnPoint", SpawnPoint);
    }
};

class UnlockItem : public RewardData {
public:
    /// The placeable template whose catalogue entry is unlocked.
    engine::ObjRef<ObjectPlaceHelper> Helper;

    std::string ItemId() const override;
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override;
    std::string Tag2() const override;
    std::vector<engine::Sprite> Icons() const override;
    /// Adds the content id to the unlocked items, once.
    void GiveReward() override;
    /// The content id is among the unlocked items.
    bool Has() const override;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("Helper", Helper);
    }
};

}  // namespace game
