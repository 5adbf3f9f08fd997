#pragma once
/// One catalogue entry, on the template of every placeable object or offered weapon: its content
/// data, lock, two catalogue tags and availability condition. It also saves and restores its
/// object's transform for scene saves.
#include "game/frame/conditions/Condition.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/world/catalogue/ContentData.h"
#include "game/world/catalogue/ISaveable.h"
#include "game/world/catalogue/LockData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class ContentComponent : public AEcsComponent, public ISaveable {
public:
    std::unique_ptr<ContentData> _contentData;
    std::unique_ptr<LockData> _lockData;   ///< none: free
    std::string _tag1 = "???";             ///< the catalogue tab
    std::string _tag2 = "???";             ///< the group inside the tab
    std::unique_ptr<Condition> condition;  ///< none: always available
    int32_t sortOrder = 1000;              // carried by the content, read by nothing
    bool _ignoreForCollect = false;        // carried by the content, read by nothing

    /// The content data; null, with the error "Content Data is null. name = <object>", when the
    /// entry has none (asked again, logged again).
    const ContentData* GetContentData() const;
    /// Those of the content data (the id is ContentId: every object has an Id of its own); empty
    /// when there is none.
    std::string ContentId() const;
    std::string Title() const;
    engine::Sprite Icon() const;
    /// True without a condition. An entry whose condition is not done is not offered and not
    /// counted as new.
    bool IsConditionDone() const;
    const LockData* GetLockData() const { return _lockData.get(); }
    const std::string& Tag1() const { return _tag1; }
    const std::string& Tag2() const { return _tag2; }

    void InitEcs(engine::EcsWorld& world, int entity) override;
    using AEcsComponent::Validate;
    /// Template mode: content data, id, condition and rarity must be there; scene mode: content
    /// data. The first failure logs prefix + its text (a failing condition logs its own).
    bool Validate(const std::string& sPrefix, Mode mode) override;

    /// Writes "ID", "position", "scale" and "rotation" in that order, numbers in the current
    /// culture ("1.5/0/-2", "1,5/0/-2"), rotation as Euler degrees each in [0, 360).
    void Save(ObjectSaveDictionary& data) override;
    /// Reads "position", "scale" and "rotation" back in the current culture and sets the world
    /// position, the local scale and the world rotation. An entry with a key missing, fewer than
    /// three numbers or a piece that is no number changes nothing (one error line).
    bool Load(const ObjectSaveDictionary& data) override;

    template <class V>
    void Visit(V& v) {
        v("_contentData", _contentData);
        v("_lockData", _lockData);
        v("_tag1", _tag1);
        v("_tag2", _tag2);
        v("condition", condition);
        v("sortOrder", sortOrder);
        v("_ignoreForCollect", _ignoreForCollect);
    }
};

}  // namespace game
