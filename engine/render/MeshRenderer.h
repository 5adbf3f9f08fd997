#pragma once
/// What draws in the scene: `Renderer` is the base of every drawn component (enabled flag,
/// material); `MeshFilter` holds an object's mesh (a primitive named by content or a mesh built at
/// run time) and `MeshRenderer` draws it with its material.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    /// The material all renderers with the same content setting share (drawn as one batch).
    const std::shared_ptr<engine::Material>& SharedMaterial();
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    /// This renderer's own material: a copy of the shared one made on first use, so changing it
    /// changes only this renderer.
    engine::Material* GetMaterial();
    /// The frame the renderer was last drawn by a camera (0: never); tests and culling read it.
    int64_t LastDrawnFrame() const { return _lastDrawnFrame; }
    void MarkDrawn(int64_t frame) { _lastDrawnFrame = frame; }

    template <class V>
    void Visit(V& v) {
        v("Material", _materialSettings);
    }

    void OnEnable() override;
    void OnDisable() override;

    /// Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& AllEnabled();

protected:
    MaterialSettings _materialSettings;

private:
    std::shared_ptr<engine::Material> _shared;
    bool _ownMaterial = false;
    int64_t _lastDrawnFrame = 0;
};

class MeshFilter : public Component {
public:
    PrimitiveType Primitive = PrimitiveType::None;

    template <class V>
    void Visit(V& v) {
        v("Primitive", Primitive);
    }

    /// The mesh drawn: the one set at run time, else the primitive; null when neither.
    std::shared_ptr<const engine::Mesh> SharedMesh() const;
    void SetMesh(std::shared_ptr<engine::Mesh> mesh);
    /// True while the filter draws its primitive (no mesh of its own).
    bool UsesPrimitive() const { return !_mesh && Primitive != PrimitiveType::None; }
    /// A mesh this filter owns and game code may change: a copy of the primitive (or empty) on first use.
    engine::Mesh* GetMesh();

private:
    std::shared_ptr<engine::Mesh> _mesh;
};

class MeshRenderer : public Renderer {};

}  // namespace engine
