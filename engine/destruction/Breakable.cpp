/*
 * Breaks an object into box-shaped fragments and fades them out. Demolish takes the scaled box
 * from FindBox, has Cut split it in an unrotated frame centred on zero, then turns each piece into
 * an object placed with the source's rotation. The source's mass is shared out by volume, while
 * its velocity and material are passed on as they are. Each fragment carries a FragmentFade, which
 * runs by itself afterwards and does not need the source.
 */
#include "engine/destruction/Breakable.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <memory>
#include <string>

namespace engine {

namespace {

struct Piece {
    glm::vec3 Min, Max;
    // Which of the six faces (-x, +x, -y, +y, -z, +z) are cuts rather than the outside.
    bool Cut[6] = {false, false, false, false, false, false};
    float Volume() const {
        const glm::vec3 s = Max - Min;
        return s.x * s.y * s.z;
    }
};

// Ties go to the earlier axis, so a cube is halved across x, then its halves across y, then the
// quarters across z.
int LongestAxis(glm::vec3 size) {
    if (size.x >= size.y && size.x >= size.z) return 0;
    return size.y >= size.z ? 1 : 2;
}

// The largest piece is halved across its longest axis until there are enough of them.
std::vector<Piece> Cut(glm::vec3 size, int count) {
    std::vector<Piece> pieces{{-size * 0.5f, size * 0.5f}};
    while (static_cast<int>(pieces.size()) < count) {
        // Among equal volumes max_element returns the first. A 4x2x1 box cut into 3 is split at x
        // = 0, then its low half at x = -1, giving widths 1, 2 and 1 in list order.
        auto largest = std::max_element(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
            return a.Volume() < b.Volume();
        });
        // Both halves start as full copies, so faces exposed by earlier cuts stay marked.
        Piece low = *largest;
        Piece high = *largest;
        const int axis = LongestAxis(largest->Max - largest->Min);
        const float middle = (largest->Min[axis] + largest->Max[axis]) * 0.5f;
        low.Max[axis] = middle;
        low.Cut[axis * 2 + 1] = true;
        high.Min[axis] = middle;
        high.Cut[axis * 2] = true;
        *largest = low;
        // The low half is stored before this call, because push_back may reallocate and leave the
        // iterator dangling.
        pieces.push_back(high);
    }
    return pieces;
}

// A box of the piece's size centred on its origin; cut faces carry the inner colour.
std::shared_ptr<Mesh> PieceMesh(const Piece& piece, const Color& inner) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = (piece.Max - piece.Min) * 0.5f;
    const glm::vec4 outside(1.0f);
    const glm::vec4 cut(inner.r, inner.g, inner.b, inner.a);
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const float sign = face % 2 ? 1.0f : -1.0f;
        glm::vec3 normal(0.0f);
        normal[axis] = sign;
        // Taking the next two axes in cyclic order makes u cross v point along +axis, which is why
        // only the negative faces need the reversed winding below.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // Each face gets four vertices of its own, 24 in all, so normals and colours do not blend
        // across edges. Face 1 starts at base 4.
        const int32_t base = static_cast<int32_t>(mesh->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            glm::vec3 p(0.0f);
            p[axis] = sign * h[axis];
            p[u] = c[0] * h[u];
            p[v] = c[1] * h[v];
            mesh->vertices.push_back(p);
            mesh->normals.push_back(normal);
            mesh->uv.emplace_back((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f);
            mesh->colors.push_back(piece.Cut[face] ? cut : outside);
        }
        // Wound so that the face looks along its normal.
        if (sign > 0)
            mesh->triangles.insert(mesh->triangles.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            mesh->triangles.insert(mesh->triangles.end(),
                                   {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

// Gives the box in world units but without rotation, which Demolish applies. The absolute scale
// keeps a mirrored object's size positive. A collider with a zero side returns false and does not
// fall back to the mesh.
bool Breakable::FindBox(glm::vec3& centre, glm::vec3& size) const {
    const glm::vec3 scale = glm::abs(GetTransform()->LossyScale());
    if (const BoxCollider* box = GetComponent<BoxCollider>()) {
        centre = box->Center() * scale;
        size = box->Size() * scale;
    } else if (const MeshFilter* filter = GetComponent<MeshFilter>(); filter && filter->SharedMesh()) {
        const Bounds bounds = filter->SharedMesh()->GetBounds();
        centre = bounds.Center * scale;
        size = bounds.Size() * scale;
    } else {
        return false;
    }
    return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f;
}

bool Breakable::Initialize() {
    glm::vec3 centre, size;
    if (FindBox(centre, size)) return true;
    // Demolish also comes through here, so repeated attempts on the same object share this one log
    // line.
    if (!_reported) {
        _reported = true;
        Log::Error("Breakable on '{}': the object has no size to cut; it is not broken", Name());
    }
    return false;
}

bool Breakable::Demolish() {
    glm::vec3 centre, size;
    // Initialize keeps its measurements to itself, so the box is measured again for use here.
    if (!Initialize() || !FindBox(centre, size)) return false;
    Transform* source = GetTransform();
    const glm::quat rotation = source->Rotation();
    const glm::vec3 origin = source->Position() + rotation * centre;
    const Rigidbody* sourceBody = GetComponent<Rigidbody>();
    const float mass = sourceBody ? sourceBody->Mass() : 1.0f;
    const float volume = size.x * size.y * size.z;
    const glm::vec3 velocity = sourceBody ? sourceBody->Velocity() : glm::vec3(0.0f);
    Renderer* sourceRenderer = GetComponent<Renderer>();
    const std::shared_ptr<Material> material = sourceRenderer ? sourceRenderer->SharedMaterial() : nullptr;

    _fragments.clear();
    // A count of zero or less still gives one piece, the whole box.
    const std::vector<Piece> pieces = Cut(size, std::max(1, fragmentCount));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const glm::vec3 pieceCentre = (piece.Min + piece.Max) * 0.5f;
        GameObject* fragment = GameObject::Create(Name() + "_Fragment_" + std::to_string(i));
        fragment->SetLayer(fragmentLayer);
        fragment->GetTransform()->SetPositionAndRotation(origin + rotation * pieceCentre, rotation);
        fragment->AddComponent<MeshFilter>()->SetMesh(PieceMesh(piece, innerColor));
        MeshRenderer* renderer = fragment->AddComponent<MeshRenderer>();
        if (material) renderer->SetSharedMaterial(material);
        fragment->AddComponent<BoxCollider>()->SetSize(piece.Max - piece.Min);
        Rigidbody* body = fragment->AddComponent<Rigidbody>();
        // Shares add up to the source's mass: with mass 10, a piece holding an eighth of the
        // volume weighs 1.25.
        body->SetMass(volume > 0.0f ? mass * piece.Volume() / volume : mass);
        body->SetVelocity(velocity);
        FragmentFade* fade = fragment->AddComponent<FragmentFade>();
        fade->lifeTime = fadeLifeTime;
        fade->fadeTime = fadeTime;
        _fragments.push_back(body);
    }
    // The listener runs before the source's destruction is requested, and every fragment is fully
    // set up by then.
    if (onDemolished) onDemolished(_fragments);
    Object::Destroy(GetGameObject());
    return true;
}

void FragmentFade::Start() {
    _startScale = GetTransform()->LocalScale();
}

void FragmentFade::Update() {
    _age += Time::DeltaTime();
    if (_age < lifeTime) return;
    // With a life and fade of 0.5 s each, age 0.75 gives share 0.5 and half the size. A fade time
    // of zero skips the division and removes the fragment as soon as its life ends.
    const float share = fadeTime > 0.0f ? std::min((_age - lifeTime) / fadeTime, 1.0f) : 1.0f;
    // Scaling from the recorded start, not the current scale, keeps the shrinking linear.
    GetTransform()->SetLocalScale(_startScale * (1.0f - share));
    if (share >= 1.0f) Object::Destroy(GetGameObject());
}

}  // namespace engine
