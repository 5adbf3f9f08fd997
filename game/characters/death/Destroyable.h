#pragma once
/// An object that breaks into physical fragments when it dies, through the mesh-destruction kit,
/// and the layer record its fragments are put on.
#include "engine/destruction/Breakable.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <cstdint>

namespace game {

/// One layer by index; only 1 to 31 can be set.
struct SingleLayer {
    int m_LayerIndex = 0;

    /// Takes 1 to 31; 0 and anything else are ignored.
    void Set(int index) {
        if (index > 0 && index < 32) m_LayerIndex = index;
    }
    int LayerIndex() const { return m_LayerIndex; }
    std::uint32_t Mask() const { return 1u << static_cast<unsigned>(m_LayerIndex); }

    template <class V>
    void Visit(V& v) {
        v("m_LayerIndex", m_LayerIndex);
    }
};

class Destroyable : public AEcsComponent {
public:
    int destroyParts = 30;
    SingleLayer partsLayer;
    /// The fragments' cut faces; the kit's own colour when unset.
    bool hasInnerMaterial = false;
    engine::MaterialSettings innerMaterial;
    engine::BreakableType partsType = engine::BreakableType::Mesh;
    /// The object that breaks; this component's own when unset.
    engine::ObjRef<engine::GameObject> RFParent;
    float destroyExplosionStr = 5.0f;  ///< speed each fragment flies off at, in a random direction
    engine::ObjRef<engine::Breakable> _rigid;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<Destroyable>(world, entity);
    }
    /// Breaks the object (the breakable part made first when needed); with RFParent set, the
    /// component's own object goes as well.
    void Destroy();
    /// The kit's breakable part, added and set up on first use.
    engine::Breakable* Rigid();

    template <class V>
    void Visit(V& v) {
        v("destroyParts", destroyParts);
        v("partsLayer", partsLayer);
        v("hasInnerMaterial", hasInnerMaterial);
        v("innerMaterial", innerMaterial);
        v("RFParent", RFParent);
        v("destroyExplosionStr", destroyExplosionStr);
    }
};

}  // namespace game
