#pragma once
/// The mesh-destruction kit: an object that can be demolished at run time into a given number of
/// box fragments, cut from its box (from its box collider, else its mesh) along the longest axis
/// again and again. Each fragment is an object of its own with a box collider, a rigid body and a
/// mesh whose cut faces show the inner colour; it shrinks away after a life of `fadeLifeTime`
/// over `fadeTime`. The source object is destroyed. There is no damage model: only Demolish breaks.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace engine {

class Rigidbody;

/// What the kit makes of a broken object. Only box cuts exist.
enum class BreakableType { Mesh = 0 };

class Breakable final : public Component {
public:
    int fragmentCount = 30;
    int fragmentLayer = 0;
    BreakableType objectType = BreakableType::Mesh;
    bool demolishAtRunTime = true;
    float fadeLifeTime = 0.5f;  ///< seconds before a fragment starts to shrink
    float fadeTime = 0.5f;      ///< seconds it takes to shrink to nothing
    bool hasInnerColor = false;
    Color innerColor{0.35f, 0.3f, 0.25f, 1.0f};  ///< the kit's own when none is set
    bool damageModel = false;

    template <class V>
    void Visit(V& v) {
        v("fragmentCount", fragmentCount);
        v("fragmentLayer", fragmentLayer);
        v("demolishAtRunTime", demolishAtRunTime);
        v("fadeLifeTime", fadeLifeTime);
        v("fadeTime", fadeTime);
        v("hasInnerColor", hasInnerColor);
        v("innerColor", innerColor);
        v("damageModel", damageModel);
    }

    /// Called once with every fragment's body, right after they are made.
    std::function<void(const std::vector<Rigidbody*>&)> onDemolished;

    /// Checks that the object has a size to cut; false (one log line, once) when it has none.
    bool Initialize();
    /// Breaks the object now; false (logged once, nothing broken, the source kept) without a size.
    bool Demolish();
    /// The fragments made by the last demolition (their objects may since have gone).
    const std::vector<Rigidbody*>& Fragments() const { return _fragments; }

private:
    bool FindBox(glm::vec3& centre, glm::vec3& size) const;

    std::vector<Rigidbody*> _fragments;
    bool _reported = false;
};

/// Shrinks its object to nothing after a life, then destroys it.
class FragmentFade final : public Component {
public:
    float lifeTime = 0.5f;
    float fadeTime = 0.5f;

    template <class V>
    void Visit(V& v) {
        v("lifeTime", lifeTime);
        v("fadeTime", fadeTime);
    }

    void Start() override;
    void Update() override;

private:
    float _age = 0.0f;
    glm::vec3 _startScale{1.0f};
};

}  // namespace engine
