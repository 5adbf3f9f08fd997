#pragma once
/// Step sounds of walking characters and driven vehicles, and the coloured footprints characters
/// leave behind in the hide-and-seek modes.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

/// On a character with a CharacterMovement or on a vehicle: a step every DefaultInterval seconds
/// while it moves, a stroke every SwimInterval seconds in water.
class FootstepComponent : public AEcsComponent {
public:
    float DefaultInterval = 0.5f;
    float SwimInterval = 0.5f;
    /// Random clips; otherwise in turn.
    bool RandomClips = true;
    std::vector<engine::AudioClip> DefaultClips;
    std::vector<engine::AudioClip> SwimClips;
    engine::ObjRef<engine::AudioSource> AudioSource;

    // Run time.
    bool Locked = false;  ///< no steps now
    bool IsSwim = false;
    float Timer = 0.0f;  ///< seconds to the next step; runs down while locked too
    int PlayClipCount = 0;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<FootstepComponent>(world, entity);
    }
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("DefaultInterval", DefaultInterval);
        v("SwimInterval", SwimInterval);
        v("RandomClips", RandomClips);
        v("DefaultClips", DefaultClips);
        v("SwimClips", SwimClips);
        v("AudioSource", AudioSource);
    }
};

class FootstepEffect;

/// Lays a print of `_prefab` at the Dummy every `_minDistance` of travel; each print lives
/// `_lifeTime` seconds, or until the emitter's entity is destroyed.
class SpawnFootstepEffect : public AEcsComponent {
public:
    float _minDistance = 3.0f;
    float _lifeTime = 5.0f;  ///< seconds
    engine::Color _color;
    engine::ObjRef<engine::Transform> _dummy;
    engine::ObjRef<FootstepEffect> _prefab;
    /// Where the last print was laid; the world origin before the first.
    glm::vec3 LastSpawnPosition{0.0f};

    /// Where prints appear: `_dummy`, or the component's own transform when unset.
    engine::Transform* Dummy() const {
        engine::Transform* dummy = _dummy.Get();
        return dummy ? dummy : GetTransform();
    }

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<SpawnFootstepEffect>(world, entity);
    }
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("_minDistance", _minDistance);
        v("_lifeTime", _lifeTime);
        v("_color", _color);
        v("_dummy", _dummy);
        v("_prefab", _prefab);
    }
};

/// The root component of a footprint template.
class FootstepEffect : public engine::Component {
public:
    engine::ObjRef<engine::MeshRenderer> _spriteRenderer;

    /// Tints the print's own material (other prints keep theirs); nothing without a renderer.
    void SetColor(engine::Color color);

    template <class V>
    void Visit(V& v) {
        v("_spriteRenderer", _spriteRenderer);
    }
};

}  // namespace game
