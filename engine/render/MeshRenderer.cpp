/*
 * Keeps the process-wide list of enabled renderers and settles which material and mesh are drawn:
 * shared ones until a caller asks for its own, which is then copied once and kept.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Renderer*>& EnabledRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

const std::shared_ptr<Material>& Renderer::SharedMaterial() {
    if (!_shared) _shared = Material::Shared(_materialSettings);
    return _shared;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    _ownMaterial = false;
}

Material* Renderer::GetMaterial() {
    // SharedMaterial() fills _shared first, so the copy has a source even before the first draw.
    // The flag stops later calls from copying again until SetSharedMaterial clears it.
    if (!_ownMaterial) {
        _shared = std::make_shared<Material>(*SharedMaterial());
        _ownMaterial = true;
    }
    return _shared.get();
}

void Renderer::OnEnable() {
    EnabledRenderers().push_back(this);
}

void Renderer::OnDisable() {
    std::erase(EnabledRenderers(), this);
}

const std::vector<Renderer*>& Renderer::AllEnabled() {
    return EnabledRenderers();
}

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() const {
    if (_mesh) return _mesh;
    return Mesh::Primitive(Primitive);
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
}

Mesh* MeshFilter::GetMesh() {
    if (!_mesh) {
        // With Primitive at None the lookup gives null, so the filter gets an empty mesh and
        // callers never receive null.
        const std::shared_ptr<const Mesh> primitive = Mesh::Primitive(Primitive);
        _mesh = primitive ? std::make_shared<Mesh>(*primitive) : std::make_shared<Mesh>();
    }
    return _mesh.get();
}

}  // namespace engine
