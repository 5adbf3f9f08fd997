// Trigger and collision events: this step's contact pairs compared with the last step's, and
// their delivery to the components of the objects involved.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine::detail {
namespace {

// One touching point of a trigger manifold. Sorting by Key groups the points of a collider pair
// and allows the merge with last step's pairs.
struct Candidate {
    uint64_t Key;
    uint32_t SideA, SideB;
    ColliderRecord* A;
    ColliderRecord* B;
    btPersistentManifold* Manifold;
    bool ABody0;     // A is the manifold's body 0
    uint32_t Order;  // manifold order, so that equal keys keep the dispatcher's order
    friend bool operator<(const Candidate& x, const Candidate& y) {
        return x.Key != y.Key ? x.Key < y.Key : x.Order < y.Order;
    }
};

// The first number fills the upper 32 bits, so keys sort by it and then by the second. Callers put
// the smaller one first, so a pair has one key whichever way round it is met.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

// Kept on the Bullet object itself, so that the contact walk reads no record.
uint32_t SideOf(const btCollisionObject* o) {
    return static_cast<uint32_t>(o->getUserIndex2());
}

// The kind is checked before the cast because the user pointer holds a BodyRecord only for body
// objects. Other kinds give null.
BodyRecord* BodyOfSide(const btCollisionObject* o) {
    return static_cast<ObjKind>(o->getUserIndex()) == ObjKind::Body
               ? static_cast<BodyRecord*>(o->getUserPointer())
               : nullptr;
}

// Scratch kept between steps so that a step allocates nothing once warm.
std::vector<Candidate> g_triggerCands;
// Filled in key order, then swapped with the tracked list, which leaves the old list in it; it is
// therefore cleared before each use. Its contents mean something only within one GatherContacts
// call.
std::vector<TrackedPair> g_next;

template <class Deliver>
void CallComponents(const ObjRef<GameObject>& target, Deliver&& deliver) {
    GameObject* o = target.Get();
    if (!o || !o->ActiveInHierarchy()) return;
    // Works from a snapshot of ids, because a callback may add, remove or destroy components.
    // Components added during delivery are not called for this event.
    std::vector<ObjectId> ids;
    ids.reserve(o->ComponentCount());
    for (Component* c : o->Components()) ids.push_back(c->Id());
    for (ObjectId id : ids) {
        // Anything may be gone after the previous call: look everything up again.
        o = target.Get();
        if (!o || !o->ActiveInHierarchy()) return;
        auto* c = static_cast<Component*>(ObjectTable::Instance().Get(id));
        if (!c || !c->HasAwoken()) continue;
        // A false result ends delivery to this object, which the callers use once the other
        // collider is gone.
        if (!deliver(*c)) return;
    }
}

/// The receivers of one side: the collider's object, and its body's object when that differs.
void ForEachReceiver(Collider* self, Rigidbody* body, auto&& fn) {
    GameObject* own = self ? self->GetGameObject() : nullptr;
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    // Both references are taken before the first call, since that call may destroy either object.
    // The second stays empty when the two are the same, so that one object is not told twice.
    const ObjRef<GameObject> first(own), second(bodyObject != own ? bodyObject : nullptr);
    fn(first);
    if (second.Id() != ObjectId{}) fn(second);
}

}  // namespace

void WorldImpl::PurgeColliderPairs(uint32_t colliderIndex, bool staticSide) {
    // Pairs vanish here without an exit event. Removal keeps the remaining order, which the merges
    // in GatherContacts rely on.
    std::erase_if(TriggerPairs, [&](const TrackedPair& p) {
        return uint32_t(p.Key >> 32) == colliderIndex || uint32_t(p.Key) == colliderIndex;
    });
    // Collision pairs name a body by its index with the kBodySide bit, and a collider without a
    // body by its plain index. Only the latter can match here.
    if (staticSide)
        std::erase_if(CollisionPairs, [&](const TrackedPair& p) {
            return p.SideA == colliderIndex || p.SideB == colliderIndex;
        });
}

void WorldImpl::PurgeBodyPairs(BodyRecord& b) {
    const uint32_t side = b.Index | kBodySide;
    std::erase_if(CollisionPairs, [&](const TrackedPair& p) { return p.SideA == side || p.SideB == side; });
    for (ColliderRecord* c : b.Solids) PurgeColliderPairs(c->Index, false);
    for (ColliderRecord* c : b.Triggers) PurgeColliderPairs(c->Index, false);
}

namespace {

bool InvolvesTrigger(const btPersistentManifold* m) {
    return static_cast<ObjKind>(m->getBody0()->getUserIndex()) == ObjKind::Trigger ||
           static_cast<ObjKind>(m->getBody1()->getUserIndex()) == ObjKind::Trigger;
}

bool Ours(const btPersistentManifold* m) {
    return static_cast<ObjKind>(m->getBody0()->getUserIndex()) != ObjKind::None &&
           static_cast<ObjKind>(m->getBody1()->getUserIndex()) != ObjKind::None;
}

// Puts the lower side first, since Bullet may list the same two objects either way round.
uint64_t SideKey(const btPersistentManifold* m) {
    const uint32_t s0 = SideOf(m->getBody0()), s1 = SideOf(m->getBody1());
    return s0 < s1 ? PairKey(s0, s1) : PairKey(s1, s0);
}

}  // namespace

void WorldImpl::ManifoldStarted(btPersistentManifold* m) {
    if (!Ours(m)) return;  // query shapes
    if (InvolvesTrigger(m)) {
        TriggerManifolds.push_back(m);
        return;
    }
    StartedManifolds.push_back(m);
    // Two sides can share several manifolds, so only the step from 0 to 1 marks the key as
    // changed. Further manifolds just raise the count.
    if (++ManifoldCounts[SideKey(m)] == 1) ChangedKeys.push_back(SideKey(m));
}

void WorldImpl::ManifoldEnded(btPersistentManifold* m) {
    if (!Ours(m)) return;
    if (InvolvesTrigger(m)) {
        // The last entry fills the gap, so removal does not preserve the order.
        if (auto it = std::find(TriggerManifolds.begin(), TriggerManifolds.end(), m);
            it != TriggerManifolds.end()) {
            *it = TriggerManifolds.back();
            TriggerManifolds.pop_back();
        }
        return;
    }
    // Dropped here so that GatherContacts does not read contacts from a manifold that has ended.
    std::erase(StartedManifolds, m);
    const uint64_t key = SideKey(m);
    auto it = ManifoldCounts.find(key);
    // An end without a counted start is ignored, which keeps the count from going below zero.
    if (it == ManifoldCounts.end()) return;
    if (--it->second == 0) {
        ManifoldCounts.erase(it);
        ChangedKeys.push_back(key);
    }
}

// Compares the current contacts with the tracked pairs and fills the two queues; no component is
// called until DeliverEvents. Triggers are tracked per collider pair and rechecked in full,
// collisions per side pair and only where a key changed.
void WorldImpl::GatherContacts() {
    g_triggerCands.clear();
    for (size_t i = 0; i < TriggerManifolds.size(); ++i) {
        btPersistentManifold* m = TriggerManifolds[i];
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Overlap means actual penetration, point by point: a compound's children differ.
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A distance of exactly zero counts as touching.
            if (pt.getDistance() > 0.0f) continue;
            ColliderRecord* c0 = ColliderOf(o0, pt.m_index0);
            ColliderRecord* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The collider with the lower index becomes A, so the key and the roles agree whatever
            // the manifold's order.
            const bool first = c0->Index < c1->Index;
            ColliderRecord* a = first ? c0 : c1;
            ColliderRecord* b = first ? c1 : c0;
            g_triggerCands.push_back({PairKey(a->Index, b->Index), 0, 0, a, b, m, first, uint32_t(i)});
        }
    }
    std::sort(g_triggerCands.begin(), g_triggerCands.end());

    // A collider without a body counts as asleep, so a sleeping body resting in such a trigger
    // keeps its pair.
    auto asleep = [&](const ColliderRecord* c) { return !c->Body || !c->Body->Body->isActive(); };
    auto suppressed = [&](uint32_t side) {
        if (!(side & kBodySide)) return false;
        const BodyRecord* b = _bodySlots[side & ~kBodySide].get();
        return b && b->SuppressExits;
    };
    auto bodyRef = [](const ColliderRecord* c) {
        return ObjRef<Rigidbody>(c->Body ? c->Body->Owner : nullptr);
    };

    // Triggers: per collider pair. A pair no longer touching exits, unless both sides sleep.
    g_next.clear();
    // Handles a tracked pair without a touching point this step. If both colliders still exist and
    // sleep, it is carried over silently; otherwise an exit is queued, also when a collider has
    // been destroyed.
    const auto retireGone = [&](const TrackedPair& gone) {
        ColliderRecord* a = gone.ColliderA ? RecordOf(*gone.ColliderA.Get()) : nullptr;
        ColliderRecord* b = gone.ColliderB ? RecordOf(*gone.ColliderB.Get()) : nullptr;
        if (a && b && asleep(a) && asleep(b))
            g_next.push_back(gone);
        else
            TriggerQueue.push_back({false, gone.ColliderA, gone.ColliderB, gone.BodyA, gone.BodyB});
    };
    size_t j = 0;
    // Walks two lists sorted by key. With old keys 3, 7, 9 and candidates 7, 8, awake pairs 3 and
    // 9 exit, 7 carries on without an event and 8 enters.
    for (size_t i = 0; i < g_triggerCands.size();) {
        const Candidate& c = g_triggerCands[i];
        while (j < TriggerPairs.size() && TriggerPairs[j].Key < c.Key) retireGone(TriggerPairs[j++]);
        TrackedPair pair{c.Key, 0, 0, c.A->Owner, c.B->Owner, bodyRef(c.A), bodyRef(c.B)};
        if (j < TriggerPairs.size() && TriggerPairs[j].Key == c.Key)
            ++j;
        else
            TriggerQueue.push_back({true, pair.ColliderA, pair.ColliderB, pair.BodyA, pair.BodyB});
        g_next.push_back(pair);
        while (i < g_triggerCands.size() && g_triggerCands[i].Key == pair.Key) ++i;
    }
    for (; j < TriggerPairs.size(); ++j) retireGone(TriggerPairs[j]);
    std::sort(g_next.begin(), g_next.end());
    TriggerPairs.swap(g_next);

    // Collisions: per side pair, looked at only where the count of touching manifolds crossed
    // zero. A sleeping pair keeps its manifolds, so it raises no exit.
    std::sort(ChangedKeys.begin(), ChangedKeys.end());
    ChangedKeys.erase(std::unique(ChangedKeys.begin(), ChangedKeys.end()), ChangedKeys.end());
    g_next.clear();
    // A suppressed side drops the event, yet the pair still leaves the tracked list. Exit events
    // carry no contacts or impulse, and velocities only for bodies that still exist.
    auto endPair = [&](const TrackedPair& gone) {
        if (suppressed(gone.SideA) || suppressed(gone.SideB)) return;
        CollisionEvent e;
        e.Enter = false;
        e.ColliderA = gone.ColliderA;
        e.ColliderB = gone.ColliderB;
        e.BodyA = gone.BodyA;
        e.BodyB = gone.BodyB;
        if (Rigidbody* a = gone.BodyA.Get()) e.VelocityA = a->Velocity();
        if (Rigidbody* b = gone.BodyB.Get()) e.VelocityB = b->Velocity();
        CollisionQueue.push_back(std::move(e));
    };
    auto startPair = [&](uint64_t key) {
        // The manifolds of this pair that gained contacts, in the order they did.
        const btPersistentManifold* m0 = nullptr;
        for (const btPersistentManifold* m : StartedManifolds)
            if (SideKey(m) == key && m->getNumContacts() > 0) {
                m0 = m;
                break;
            }
        // Without a contact point there are no colliders to name, so the pair is neither reported
        // nor tracked.
        if (!m0) return;
        // A is the lower side, matching the upper half of the key; Bullet's body 0 may be either
        // one.
        const bool aIs0 = SideOf(m0->getBody0()) < SideOf(m0->getBody1());
        const btManifoldPoint& p0 = m0->getContactPoint(0);
        ColliderRecord* first0 = ColliderOf(m0->getBody0(), p0.m_index0);
        ColliderRecord* first1 = ColliderOf(m0->getBody1(), p0.m_index1);
        if (!first0 || !first1) return;
        const BodyRecord* ba = BodyOfSide(aIs0 ? m0->getBody0() : m0->getBody1());
        const BodyRecord* bb = BodyOfSide(aIs0 ? m0->getBody1() : m0->getBody0());
        TrackedPair pair{key,
                         uint32_t(key >> 32),
                         uint32_t(key),
                         (aIs0 ? first0 : first1)->Owner,
                         (aIs0 ? first1 : first0)->Owner,
                         ObjRef<Rigidbody>(ba ? ba->Owner : nullptr),
                         ObjRef<Rigidbody>(bb ? bb->Owner : nullptr)};
        CollisionEvent e;
        e.ColliderA = pair.ColliderA;
        e.ColliderB = pair.ColliderB;
        e.BodyA = pair.BodyA;
        e.BodyB = pair.BodyB;
        e.VelocityA = ba ? ba->PreVelocity : glm::vec3(0.0f);
        e.VelocityB = bb ? bb->PreVelocity : glm::vec3(0.0f);
        // Collects the points of all the manifolds that started for this pair, so one event
        // describes the whole touch. Body order is worked out per manifold because it can differ
        // between them.
        for (const btPersistentManifold* m : StartedManifolds) {
            if (SideKey(m) != key) continue;
            const bool partA0 = SideOf(m->getBody0()) < SideOf(m->getBody1());
            // Bullet's normal points from body 1 towards body 0. Flipping it when A is body 1
            // makes it point towards A: (0,1,0) becomes (0,-1,0).
            const float sign = partA0 ? 1.0f : -1.0f;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                const glm::vec3 n = ToGlm(pt.m_normalWorldOnB) * sign;
                ColliderRecord* c0 = ColliderOf(m->getBody0(), pt.m_index0);
                ColliderRecord* c1 = ColliderOf(m->getBody1(), pt.m_index1);
                ColliderRecord* ca = partA0 ? c0 : c1;
                ColliderRecord* cb = partA0 ? c1 : c0;
                e.Contacts.push_back(
                    {(ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f, n,
                     pt.getDistance(), ObjRef<Collider>(ca ? ca->Owner : nullptr),
                     ObjRef<Collider>(cb ? cb->Owner : nullptr)});
                // Adds up the impulses along the normals only; friction is not part of the sum.
                e.ImpulseOnA += n * pt.getAppliedImpulse();
            }
        }
        CollisionQueue.push_back(std::move(e));
        g_next.push_back(pair);
    };
    size_t k = 0;
    // Tracked pairs without a changed key are copied over untouched. For a changed key, tracked
    // and touching means no event, tracked alone ends the pair, touching alone starts it, and
    // neither means that it came and went within the step.
    for (uint64_t key : ChangedKeys) {
        while (k < CollisionPairs.size() && CollisionPairs[k].Key < key)
            g_next.push_back(CollisionPairs[k++]);
        const bool tracked = k < CollisionPairs.size() && CollisionPairs[k].Key == key;
        const bool touching = ManifoldCounts.count(key) != 0;
        if (tracked) {
            const TrackedPair& pair = CollisionPairs[k++];
            if (touching)
                g_next.push_back(pair);
            else
                endPair(pair);
        } else if (touching) {
            startPair(key);
        }
    }
    for (; k < CollisionPairs.size(); ++k) g_next.push_back(CollisionPairs[k]);
    CollisionPairs.swap(g_next);
    // The change lists cover one step only, and so does exit suppression, which is reset for the
    // bodies below.
    ChangedKeys.clear();
    StartedManifolds.clear();
    for (BodyRecord* b : _bodies) b->SuppressExits = false;
}

void WorldImpl::DeliverEvents() {
    if (TriggerQueue.empty() && CollisionQueue.empty()) return;
    // The events are moved out first, because callbacks may queue more. Those wait for the next
    // call and do not disturb the loops here.
    std::vector<TriggerEvent> triggers = std::move(TriggerQueue);
    std::vector<CollisionEvent> collisions = std::move(CollisionQueue);
    TriggerQueue.clear();
    CollisionQueue.clear();

    auto triggerSide = [](const ObjRef<Collider>& self, const ObjRef<Rigidbody>& body,
                          const ObjRef<Collider>& other, bool enter) {
        ForEachReceiver(self.Get(), body.Get(), [&](const ObjRef<GameObject>& receiver) {
            CallComponents(receiver, [&](Component& c) {
                Collider* o = other.Get();
                // Checked before each component, since an earlier callback may have destroyed the
                // other collider.
                if (!o) return false;
                if (enter)
                    c.OnTriggerEnter(o);
                else
                    c.OnTriggerExit(o);
                return true;
            });
        });
    };
    for (const TriggerEvent& e : triggers) {
        // Both sides are told, A first, each with the other's collider.
        triggerSide(e.A, e.BodyA, e.B, e.Enter);
        triggerSide(e.B, e.BodyB, e.A, e.Enter);
    }

    for (const CollisionEvent& e : collisions) {
        // Builds the event once from each side's view, so that a receiver finds itself in the This
        // fields.
        for (int side = 0; side < 2; ++side) {
            const bool a = side == 0;
            Collision col;
            col.ThisColliderRef = a ? e.ColliderA : e.ColliderB;
            col.ColliderRef = a ? e.ColliderB : e.ColliderA;
            col.ThisBodyRef = a ? e.BodyA : e.BodyB;
            col.BodyRef = a ? e.BodyB : e.BodyA;
            col.ThisVelocity = a ? e.VelocityA : e.VelocityB;
            col.OtherVelocity = a ? e.VelocityB : e.VelocityA;
            // The other's motion as seen from the receiver: this at (1,0,0) and the other at
            // (-2,0,0) give (-3,0,0).
            col.RelativeVelocity = col.OtherVelocity - col.ThisVelocity;
            // The impulse on B is equal and opposite. The contact normals below are flipped
            // likewise, so they point towards the receiver.
            col.Impulse = a ? e.ImpulseOnA : -e.ImpulseOnA;
            col.Contacts.reserve(e.Contacts.size());
            for (const ContactData& d : e.Contacts)
                col.Contacts.push_back({d.Point, a ? d.NormalTowardA : -d.NormalTowardA, d.Separation,
                                        a ? d.ColliderA : d.ColliderB, a ? d.ColliderB : d.ColliderA});
            Collider* self = col.ThisColliderRef.Get();
            Rigidbody* body = col.ThisBodyRef.Get();
            // Unlike triggers, a collision reaches one object per side: the body's if there is
            // one, otherwise the collider's own.
            GameObject* receiver = body ? body->GetGameObject() : self ? self->GetGameObject() : nullptr;
            CallComponents(ObjRef<GameObject>(receiver), [&](Component& c) {
                if (!col.ColliderRef) return false;
                if (e.Enter)
                    c.OnCollisionEnter(col);
                else
                    c.OnCollisionExit(col);
                return true;
            });
        }
    }
}

}  // namespace engine::detail
