/*
 * Checks when an ObjRef handle turns empty: at the end of the frame after Destroy, at once after
 * DestroyImmediate, and for good even if the target's slot is taken again. The tests take handles
 * first, destroy the target and then ask the handles. Others cover comparing and hashing, delayed
 * destruction, and a destroy requested from within OnDestroy.
 */
#include "SceneTestSupport.h"

#include <unordered_set>

using namespace engine;
using namespace engine::test;

namespace {

class Handles : public SceneTest {};

// Unrelated to Component, so a handle of this type shows that a component can also be held through
// a plain interface.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Health() const = 0;
};

// With two bases, the interface part may lie at another address than the Component part, so a
// handle has to convert the pointer and not just reinterpret it.
class Crate : public Component, public IDamageable {
public:
    int Health() const override { return 7; }
};

}  // namespace

TEST_F(Handles, DeferredDestroyKeepsTheTargetUntilTheFrameEnds) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(o->GetTransform());
    auto* crate = child->AddComponent<Crate>();
    ObjRef<GameObject> ref(o);
    ObjRef<Transform> childTransform(child->GetTransform());
    ObjRef<Crate> crateRef(crate);
    ObjRef<IDamageable> damageable(crate);

    bool aliveInLateUpdate = false;
    // Runs inside Frame(), after Destroy was called, and so sees the objects while their
    // destruction is pending.
    Rec(GameObject::Create("watcher"), "w")->OnLateUpdateDo = [&](Recorder&) {
        aliveInLateUpdate = ref && childTransform && crateRef;
    };
    Object::Destroy(o);
    EXPECT_TRUE(ref);
    // The pending mark reaches the whole tree at once: the object, its child and the child's
    // component.
    EXPECT_TRUE(o->IsDestroyPending());
    EXPECT_TRUE(child->IsDestroyPending());
    EXPECT_TRUE(crate->IsDestroyPending());
    EXPECT_EQ(damageable->Health(), 7);
    Frame();
    EXPECT_TRUE(aliveInLateUpdate);
    for (bool alive : {static_cast<bool>(ref), static_cast<bool>(childTransform), static_cast<bool>(crateRef),
                       static_cast<bool>(damageable)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(damageable.Get(), nullptr);
}

TEST_F(Handles, ImmediateDestroyEmptiesHandlesAtOnce) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    auto* crate = o->AddComponent<Crate>();
    ObjRef<Component> componentRef(crate);
    ObjRef<GameObject> ref(o);
    Object::DestroyImmediate(crate);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(ref);
    // The count leaves the Transform out, so removing the crate brings it to 0.
    EXPECT_EQ(o->ComponentCount(), 0u);
    Object::DestroyImmediate(o);
    EXPECT_FALSE(ref);
    Object::DestroyImmediate(nullptr);  // ignored
}

TEST_F(Handles, AnOldHandleStaysEmptyWhenItsSlotIsReused) {
    BootEmpty();
    GameObject* first = GameObject::Create("first");
    ObjRef<GameObject> old(first);
    const ObjectId oldId = first->Id();
    Object::DestroyImmediate(first);
    GameObject* second = GameObject::Create("second");
    // Asserted, because without a reused slot the checks below would prove nothing. The index
    // repeats and the generation tells the two objects apart.
    ASSERT_EQ(second->Id().Index, oldId.Index);  // slots are reused last-freed first
    EXPECT_NE(second->Id().Generation, oldId.Generation);
    EXPECT_FALSE(old);
    ObjRef<GameObject> fresh(second);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(old == fresh);
}

TEST_F(Handles, HandlesCompareAndHashByTarget) {
    BootEmpty();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::unordered_set<ObjRef<GameObject>> set{ObjRef<GameObject>(a), ObjRef<GameObject>(b),
                                               ObjRef<GameObject>(a)};
    // The set was given a twice, and equal targets collapse into one entry.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.count(ObjRef<GameObject>(a)));
    EXPECT_TRUE(ObjRef<GameObject>() == ObjRef<GameObject>(nullptr));
    EXPECT_FALSE(ObjRef<GameObject>());
    ObjRef<Transform> ta(a->GetTransform());
    EXPECT_EQ(ta.Get(), a->GetTransform());
    EXPECT_EQ(std::hash<ObjRef<Transform>>{}(ta),
              std::hash<ObjRef<Transform>>{}(ObjRef<Transform>(a->GetTransform())));
}

TEST_F(Handles, DelayedDestroyWaitsScaledSeconds) {
    BootEmpty();
    ObjRef<GameObject> ref(GameObject::Create("o"));
    // 4/64 second is four frames of 1/64: alive after the third, gone after the fourth. While the
    // delay runs the object does not count as pending.
    Object::Destroy(ref.Get(), 4.0f / 64);
    Frame(3);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->IsDestroyPending());
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(Handles, DestroyFromOnDestroyRunsInTheSamePass) {
    BootEmpty();
    ObjRef<GameObject> other(GameObject::Create("other"));
    GameObject* o = GameObject::Create("o");
    // Called while o is being destroyed at the end of the frame. The new request joins the pass
    // already running, so the single Frame() below empties both.
    Rec(o, "o")->OnDestroyDo = [&](Recorder&) { Object::Destroy(other.Get()); };
    Object::Destroy(o);
    Frame();
    EXPECT_FALSE(other);
}
