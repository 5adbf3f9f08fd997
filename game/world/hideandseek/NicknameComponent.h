#pragma once
/// The name label over a survivor: SetNicknameSystem writes one of the configured nicknames into
/// it once (WasSetNickname).
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class NicknameComponent : public AEcsComponent {
public:
    engine::ObjRef<engine::Text> _text;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<NicknameComponent>(world, entity);
    }
    /// False, with the prefix + " missing Text", when the label has no text.
    bool Validate(const std::string& sPrefix, Mode mode) override;
    using AEcsComponent::Validate;

    template <class V>
    void Visit(V& v) {
        v("_text", _text);
    }
};

/// Tag: the entity's label has its name.
struct WasSetNickname {};

}  // namespace game
