/*
 * Answers which layers collide from one 32-bit mask per layer, built on demand from the authored
 * name pairs and kept symmetric. One shared table is in use at a time; installing it pushes its
 * names to the layer masks and its matrix to the physics world. Later matrix changes to that table
 * are forwarded, while changes to another table stay local to it. Names are resolved when the
 * matrix is built, so editing the authored fields afterwards does not alter the matrix until
 * Rebuild runs.
 */
#include "game/frame/utils/PhysicsLayers.h"

#include "engine/content/Content.h"
#include "engine/content/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

// Null until Use stores a table and again after Reset; Current takes null as the cue to install
// the default.
std::shared_ptr<PhysicsLayers>& InUse() {
    static std::shared_ptr<PhysicsLayers> layers;
    return layers;
}

// The physics world keeps its own copy of the matrix (it has no name table); the table in use
// feeds it whenever its matrix changes.
void FeedPhysics(const PhysicsLayers& table) {
    engine::LayerCollisionMatrix matrix;
    // Starting b at a visits each unordered pair once, a layer with itself included: 528 pairs
    // instead of 1024.
    for (int a = 0; a < PhysicsLayers::LayerCount; ++a)
        for (int b = a; b < PhysicsLayers::LayerCount; ++b) matrix.SetCollides(a, b, table.Collides(a, b));
    engine::PhysicsWorld::Instance().SetLayerCollisions(matrix);
}

// Compares identity, not content: an equal copy of the table in use does not count.
bool IsInUse(const PhysicsLayers& table) {
    return InUse().get() == &table;
}

}  // namespace

// Goes on after a failure so that one run logs every problem found.
bool PhysicsLayers::Validate(std::string_view prefix) const {
    bool ok = true;
    if (Names.size() > LayerCount) {
        engine::Log::Error("{}: has {} layer names, at most {} are allowed", prefix, Names.size(),
                           LayerCount);
        ok = false;
    }
    for (size_t i = 0; i < Names.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            // Empty names are exempt, since several layers may be unnamed.
            if (!Names[i].empty() && Names[i] == Names[j]) {
                engine::Log::Error("{}: layer name \"{}\" is given to layers {} and {}", prefix, Names[i], j,
                                   i);
                ok = false;
            }
        }
    }
    for (const LayerPair& pair : IgnoredCollisions) {
        for (const std::string* name : {&pair.A, &pair.B}) {
            // Also rejects an empty name and one listed past the 32nd entry, as the lookup finds
            // neither.
            if (NameToLayer(*name) < 0) {
                engine::Log::Error("{}: IgnoredCollisions names unknown layer \"{}\"", prefix, *name);
                ok = false;
            }
        }
    }
    return ok;
}

void PhysicsLayers::Rebuild() const {
    _masks.fill(0xFFFFFFFFu);
    // Must be set before the feed below, which reads the masks through CollisionMask; with the
    // flag still false that would call Rebuild again without end.
    _built = true;
    for (const LayerPair& pair : IgnoredCollisions) {
        const int a = NameToLayer(pair.A);
        const int b = NameToLayer(pair.B);
        if (a < 0 || b < 0) continue;
        // Clearing both directions keeps the matrix symmetric: for layers 4 and 5, mask 4 loses
        // bit 5 and mask 5 loses bit 4. A layer paired with itself clears the same bit twice,
        // which does no harm.
        _masks[static_cast<size_t>(a)] &= ~(1u << static_cast<unsigned>(b));
        _masks[static_cast<size_t>(b)] &= ~(1u << static_cast<unsigned>(a));
    }
    if (IsInUse(*this)) FeedPhysics(*this);
}

void PhysicsLayers::CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
}

bool PhysicsLayers::Collides(int a, int b) const {
    return (CollisionMask(a) >> static_cast<unsigned>(b)) & 1u;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
    CheckLayer(layer);
    if (!_built) Rebuild();
    return _masks[static_cast<size_t>(layer)];
}

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
    CheckLayer(a);
    CheckLayer(b);
    // Build first, or the first later query would rebuild the masks and wipe out this change.
    if (!_built) Rebuild();
    const auto setBit = [collides](std::uint32_t& mask, int bit) {
        const std::uint32_t flag = 1u << static_cast<unsigned>(bit);
        mask = collides ? (mask | flag) : (mask & ~flag);
    };
    setBit(_masks[static_cast<size_t>(a)], b);
    setBit(_masks[static_cast<size_t>(b)], a);
    if (IsInUse(*this)) engine::PhysicsWorld::Instance().SetLayerCollision(a, b, collides);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    // The first match wins when a name is repeated.
    for (size_t i = 0; i < Names.size() && i < LayerCount; ++i)
        if (Names[i] == name) return static_cast<int>(i);
    return -1;
}

PhysicsLayers& PhysicsLayers::Current() {
    auto& layers = InUse();
    // The reference is to the shared holder itself, so it sees the table that Use stores there.
    if (!layers) Use(std::make_shared<PhysicsLayers>());
    return *layers;
}

void PhysicsLayers::Use(std::shared_ptr<PhysicsLayers> layers) {
    if (!layers) throw std::invalid_argument("PhysicsLayers::Use needs a table");
    // Drops run-time changes left from earlier use of the same table.
    layers->Rebuild();
    // A copy is handed over, cut to 32 entries, so the table's own list stays as authored.
    std::vector<std::string> names = layers->Names;
    if (names.size() > LayerCount) names.resize(LayerCount);
    engine::LayerMask::SetLayerNames(std::move(names));
    InUse() = std::move(layers);
    // Needed because the rebuild above ran before a new table was in use and so did not feed the
    // physics world.
    FeedPhysics(*InUse());
}

bool PhysicsLayers::LoadFromContent() {
    std::shared_ptr<PhysicsLayers> loaded = engine::Content::Load<PhysicsLayers>(AssetName);
    if (!loaded) return false;
    Use(std::move(loaded));
    return true;
}

void PhysicsLayers::Reset() {
    // The default table is not created here but by the next call to Current, which also hands over
    // its names; until then the layer masks have none.
    InUse().reset();
    engine::LayerMask::SetLayerNames({});
    engine::PhysicsWorld::Instance().SetLayerCollisions(engine::LayerCollisionMatrix{});
}

}  // namespace game
