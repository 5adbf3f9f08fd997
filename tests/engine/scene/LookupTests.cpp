/*
 * Checks how components and objects are found: by class or interface on one object, through
 * children and parents, across the loaded scenes, and by name, path or tag. The tests build a
 * small hierarchy and then compare results with exact lists of names, so the order of a walk is
 * checked as well as its content. Activity is the shared theme: objects are switched off, and
 * lookups must skip them unless the call asks for inactive ones. The last test covers the defaults
 * of a fresh object and the limits of its layer.
 */
#include "SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

class Lookup : public SceneTest {};

// Not derived from Component, so a lookup by this type has to match through a second base class of
// the component.
struct IUsable {
    virtual ~IUsable() = default;
};
class Weapon : public Component {};
class Rifle : public Weapon, public IUsable {};
class Door : public Component, public IUsable {};

std::vector<std::string> Names(const std::vector<Weapon*>& list) {
    std::vector<std::string> out;
    for (Weapon* w : list) out.push_back(w->Name());
    return out;
}

}  // namespace

TEST_F(Lookup, GetComponentFindsTheFirstMatchByClassOrInterface) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    auto* door = o->AddComponent<Door>();
    auto* rifle = o->AddComponent<Rifle>();
    auto* weapon = o->AddComponent<Weapon>();
    EXPECT_EQ(o->GetComponent<Weapon>(), rifle);
    // door was added before rifle, so it is the first IUsable, while rifle is the first Weapon
    // because a Door is not one. Add order decides between several matches.
    EXPECT_EQ(o->GetComponent<IUsable>(), dynamic_cast<IUsable*>(door));
    EXPECT_EQ(o->GetComponent<Component>(), door);
    EXPECT_EQ(o->GetComponents<Weapon>(), (std::vector<Weapon*>{rifle, weapon}));
    EXPECT_EQ(o->GetComponents<IUsable>().size(), 2u);
    Rifle* found = nullptr;
    // The type searched for comes from the pointer passed in. The call is made on weapon but
    // searches its whole object, so it finds the neighbouring rifle.
    EXPECT_TRUE(weapon->TryGetComponent(found));
    EXPECT_EQ(found, rifle);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    Recorder* none = nullptr;
    EXPECT_FALSE(o->TryGetComponent(none));
}

TEST_F(Lookup, ChildrenAndParentsHonourActivity) {
    BootEmpty();
    // root - a (inactive) - a1
    //      - b
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    a->GetTransform()->SetParent(root->GetTransform());
    a1->GetTransform()->SetParent(a->GetTransform());
    b->GetTransform()->SetParent(root->GetTransform());
    // Added in the order a1, b, root, which is not hierarchy order, so the lists expected below
    // can only come from walking the tree. a gets no Weapon.
    for (GameObject* g : {a1, b, root}) g->AddComponent<Weapon>();
    a->SetActive(false);

    struct Case {
        bool IncludeInactive;
        std::vector<std::string> InChildren;
        std::string First;
    };
    // Without inactive objects, a cuts off its whole branch: a1 is missing although its own active
    // flag was never cleared. With them the walk goes depth first, so a1 comes before b.
    for (const Case& c : {Case{false, {"root", "b"}, "root"}, Case{true, {"root", "a1", "b"}, "root"}}) {
        SCOPED_TRACE(c.IncludeInactive);
        EXPECT_EQ(Names(root->GetComponentsInChildren<Weapon>(c.IncludeInactive)), c.InChildren);
        EXPECT_EQ(root->GetComponentInChildren<Weapon>(c.IncludeInactive)->Name(), c.First);
    }
    // The starting object is held to the same rule: a is inactive, so the default search finds
    // nothing at or below it.
    EXPECT_EQ(a->GetComponentInChildren<Weapon>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Weapon>(true)->Name(), "a1");

    EXPECT_EQ(b->GetComponentInParent<Weapon>()->Name(), "b");
    GameObject* bChild = GameObject::Create("bChild");
    bChild->GetTransform()->SetParent(b->GetTransform());
    // bChild has no Weapon of its own, so the walk moves up to b. The list version carries on to
    // root, nearest first.
    EXPECT_EQ(bChild->GetComponentInParent<Weapon>()->Name(), "b");
    EXPECT_EQ(Names(bChild->GetComponentsInParent<Weapon>()), (std::vector<std::string>{"b", "root"}));
    EXPECT_EQ(a1->GetComponentInParent<Weapon>()->Name(), "root");  // a1 itself is inactive
    EXPECT_EQ(a1->GetComponentInParent<Weapon>(true)->Name(), "a1");
}

TEST_F(Lookup, FindObjectsOfTypeWalksKeptThenScenesInHierarchyOrder) {
    Source->Add("S1", [](Scene& s) {
        GameObject* r1 = GameObject::Create("s1.r1", &s);
        GameObject* c = GameObject::Create("s1.r1.c", &s);
        GameObject* r2 = GameObject::Create("s1.r2", &s);
        c->GetTransform()->SetParent(r1->GetTransform());
        // Again added out of hierarchy order, so that the results show the walk and not the order
        // of creation of the components.
        for (GameObject* g : {r2, c, r1}) g->AddComponent<Weapon>();
    });
    Source->Add("S2", [](Scene& s) { GameObject::Create("s2.r1", &s)->AddComponent<Rifle>(); });
    Loop->Boot("S1");
    SceneManager::LoadScene("S2", LoadSceneMode::Additive);
    // The additive load takes effect at the end of this frame. S1 stays the active scene, so the
    // objects created next without a scene go into S1 behind its own roots.
    Frame();
    GameObject* k2 = GameObject::Create("k2");
    GameObject* off = GameObject::Create("s1.off");
    off->AddComponent<Weapon>();
    off->SetActive(false);
    k2->AddComponent<Weapon>();
    GameObject* k1 = GameObject::Create("k1");
    k1->AddComponent<Weapon>();
    // Kept roots are in creation order, whatever the order they were kept in.
    Object::DontDestroyOnLoad(k1);
    Object::DontDestroyOnLoad(k2);
    Weapon* disabled = GameObject::Find("s1.r2")->GetComponent<Weapon>();
    // Only the component is disabled, not its object. Lookups go by the object's activity, so
    // s1.r2 stays in both lists below, while s1.off needs the true argument.
    disabled->SetEnabled(false);

    EXPECT_EQ(Names(Object::FindObjectsOfType<Weapon>()),
              (std::vector<std::string>{"k2", "k1", "s1.r1", "s1.r1.c", "s1.r2", "s2.r1"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Weapon>(true)),
              (std::vector<std::string>{"k2", "k1", "s1.r1", "s1.r1.c", "s1.r2", "s1.off", "s2.r1"}));
    EXPECT_EQ(Object::FindObjectOfType<Rifle>()->Name(), "s2.r1");
    EXPECT_EQ(Object::FindObjectOfType<IUsable>(), dynamic_cast<IUsable*>(Object::FindObjectOfType<Rifle>()));
    EXPECT_EQ(Object::FindObjectOfType<Door>(), nullptr);
}

TEST_F(Lookup, FindByNamePathAndTagSeesActiveObjectsOnly) {
    BootEmpty();
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    GameObject* hand = GameObject::Create("Hand");
    hand->GetTransform()->SetParent(player->GetTransform());
    GameObject* gun = GameObject::Create("Gun");
    gun->GetTransform()->SetParent(hand->GetTransform());
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetTag("Player");
    hidden->SetActive(false);

    // A bare name matches at any depth. A name with a slash is a path walked from a root, and a
    // leading slash makes no difference to that.
    EXPECT_EQ(GameObject::Find("Gun"), gun);
    EXPECT_EQ(GameObject::Find("Player/Hand/Gun"), gun);
    EXPECT_EQ(GameObject::Find("/Player/Hand"), hand);
    EXPECT_EQ(GameObject::Find("Hand/Gun"), nullptr);  // paths start at a root
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    // player and hidden share the tag, but hidden is inactive and does not count until it is
    // switched on below, when the number goes from 1 to 2.
    EXPECT_EQ(GameObject::FindWithTag("Player"), player);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    EXPECT_EQ(gun->HierarchyPath(), "Player/Hand/Gun");
}

TEST_F(Lookup, LayerAndTagDefaults) {
    BootEmpty();
    GameObject* o = GameObject::Create();
    EXPECT_EQ(o->Name(), "GameObject");
    EXPECT_EQ(o->Tag(), "Untagged");
    EXPECT_EQ(o->Layer(), 0);
    o->SetLayer(31);
    LogCapture capture;
    // One past the highest layer. The call logs an error and leaves the earlier 31 in place; it
    // neither clamps nor wraps.
    o->SetLayer(32);
    EXPECT_EQ(o->Layer(), 31);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "GameObject 'GameObject': layer 32 is out of range 0-31"));
    EXPECT_EQ(o->AddComponent<Rifle>()->TypeName(), "Rifle");
}
