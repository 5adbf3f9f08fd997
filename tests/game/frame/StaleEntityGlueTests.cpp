// The entity toolbox fed with ids that died earlier in the frame, as damage, death and placing do
// all the time: nothing throws, and a dead id never reaches the entity that took its slot.
#include "EntityGlueTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace game;
using game::test::EntityGlue;
using game::test::Marker;

namespace {

// Ways an entity dies during a frame; each leaves its id as the next one the world hands out.
enum class Death { DestroyStep, Destroy, LastComponentRemoved };

// Ends an entity's life in the chosen way. The entity must be alive on entry, and for
// LastComponentRemoved it must hold nothing beyond the two components deleted there, since it dies
// only with its last one.
void Kill(EcsWorld& world, int entity, Death death) {
    switch (death) {
        case Death::DestroyStep: {
            EcsSystems systems(world.shared_from_this());
            // The order matters: the destroy system has to see the request before the deletion
            // step added after it removes requests of that type.
            systems.Add<GameObjectDestroySystem>().DelHere<GameObjectDestroy>().Init();
            world.GetPool<GameObjectDestroy>().Add(entity);
            systems.Run();
            systems.Destroy();
            break;
        }
        case Death::Destroy: {
            std::unordered_set<int> destroyed;
            // The last argument decides the fate of the game object: true takes it down with the
            // entity, while the placing test below passes false to keep the object.
            EcsFactory::Destroy(entity, world, destroyed, true);
            break;
        }
        case Death::LastComponentRemoved:
            world.GetPool<RefComponent<Marker>>().Del(entity);
            world.GetPool<GameObjectComponent>().Del(entity);
            break;
    }
}

}  // namespace

TEST_F(EntityGlue, ADamageRequestToAnEntityThatDiedThisFrameIsAimedAtNobody) {
    struct Case {
        const char* Name;
        Death How;
    };
    for (Case c : {Case{"destroy step", Death::DestroyStep}, Case{"destroy", Death::Destroy},
                   Case{"last component removed", Death::LastComponentRemoved}}) {
        SCOPED_TRACE(c.Name);
        // A new world for each case starts ids and alive counts afresh, so the count of 1 checked
        // at the end holds for every way of dying.
        World = EcsWorld::Create();
        const int bystander = Make("bystander");
        const int target = Make("target");
        Kill(*World, target, c.How);
        // Guards the setup: if the target had survived Kill, the checks below would test an
        // ordinary request and prove nothing about dead ids.
        ASSERT_FALSE(World->IsEntityAlive(target));

        LogCapture log;
        ASSERT_NO_THROW(EcsFactory::CreateDamageComponent(target, *World, 5.0f, DamageReason::Projectile));
        auto& requests = World->Filter<DamageComponent>().End();
        ASSERT_EQ(requests.GetEntitiesCount(), 1);
        for (int request : requests) {
            // The freed id went to the request itself; its target must not be it.
            EXPECT_EQ(request, target);
            const DamageComponent& damage = World->GetPool<DamageComponent>().Get(request);
            EXPECT_EQ(damage.To.Id, target);
            EXPECT_FALSE(EcsFactory::IsValid(damage.To));
            // The request entity and its dead target share the same id and world, so only the
            // generation in the packed handle tells them apart. Comparing bare ids would make the
            // request its own target.
            EXPECT_FALSE(damage.To == World->PackEntityWithWorld(request));
            EXPECT_EQ(damage.Value, 5.0f);
            EXPECT_EQ(damage.Reason, DamageReason::Projectile);
        }
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

        // The frame's deletion of requests leaves nothing half-made behind.
        EcsSystems systems(World);
        // The damage component is all the request entity has, so deleting it also ends the entity.
        // The alive count then falls from 2 to 1, leaving just the bystander.
        systems.DelHere<DamageComponent>().Init();
        systems.Run();
        EXPECT_EQ(World->GetAliveCount(), 1);
        EXPECT_TRUE(World->IsEntityAlive(bystander));
        systems.Destroy();
    }
}

TEST_F(EntityGlue, ThePlacingHelperDestroysTheObjectButNeverAnotherEntityOnItsOldId) {
    enum class Before { Alive, DiedAndIdReused, Died, NeverRegistered };
    struct Case {
        const char* Name;
        Before State;
    };
    for (Case c : {Case{"alive", Before::Alive}, Case{"died, id reused", Before::DiedAndIdReused},
                   Case{"died", Before::Died}, Case{"never registered", Before::NeverRegistered}}) {
        SCOPED_TRACE(c.Name);
        World = EcsWorld::Create();
        auto shared = std::make_shared<LobbySharedData>();
        shared->World = World;
        // The placing helper takes only the object and no world, so the shared data is published
        // for the case and must name this case's world.
        Facade::SharedData = shared;

        ObjRef<GameObject> placed;
        int entity = -1;
        if (c.State == Before::NeverRegistered) {
            GameObject* go = GameObject::Create("placed");
            go->AddComponent<Marker>();
            placed = ObjRef<GameObject>(go);
            entity = World->NewEntity();
            World->GetPool<Timer>().Add(entity);  // an unrelated entity on the id a default handle names
        } else {
            entity = Make("placed", &placed);
        }
        // A breaking object's entity goes while its object stays for the fragments.
        std::unordered_set<int> destroyed;
        // The object survives with a component that still remembers the old entity id. In the
        // reuse case that id is then given to a different object.
        if (c.State == Before::Died || c.State == Before::DiedAndIdReused)
            EcsFactory::Destroy(entity, *World, destroyed, false);
        ObjRef<GameObject> other;
        int otherEntity = -1;
        if (c.State == Before::DiedAndIdReused) {
            otherEntity = Make("other", &other);
            // Without this the case could pass for the wrong reason: the danger exists only if the
            // new entity really sits on the old id.
            ASSERT_EQ(otherEntity, entity);
        }

        ASSERT_NO_THROW(EcsFactory::DestroyForObjectPlaceHelper(placed.Get()));
        // The object is checked after a frame, not directly after the call, so a destruction
        // carried out later in the frame counts too.
        Frame();
        EXPECT_FALSE(placed);
        // Only the object's own live entity goes; whatever else holds that id stays.
        EXPECT_EQ(World->IsEntityAlive(entity),
                  c.State == Before::DiedAndIdReused || c.State == Before::NeverRegistered);
        if (c.State == Before::DiedAndIdReused) {
            EXPECT_TRUE(World->IsEntityAlive(otherEntity));
            EXPECT_TRUE(other);
            EXPECT_EQ(World->GetPool<GameObjectComponent>().Get(otherEntity).Value.Get(), other.Get());
        }
        if (c.State == Before::NeverRegistered) {
            EXPECT_TRUE(World->GetPool<Timer>().Has(entity));
        }
        // The surviving object is removed by hand so that it doesn't stay in the scene for the
        // next case.
        if (other) Object::DestroyImmediate(other.Get());
        // The shared data is a static that outlives the test body and holds a reference to this
        // world, so it is released at the end of each case.
        Facade::SharedData.reset();
    }
}

TEST_F(EntityGlue, DestroyOfAnIdThatIsNoLongerAliveIsANoOpWithOneInfoLine) {
    struct Case {
        const char* Name;
        int Id;  // -2: the id of an entity deleted just before
        bool DestroyWorld;
    };
    for (Case c : {Case{"deleted", -2, false}, Case{"never allocated", 40, false},
                   Case{"negative", -1, false}, Case{"destroyed world", 0, true}}) {
        SCOPED_TRACE(c.Name);
        World = EcsWorld::Create();
        ObjRef<GameObject> bystanderObject;
        const int bystander = Make("bystander", &bystanderObject);
        int id = c.Id;
        // The marker is -2 because -1 is itself one of the ids under test.
        if (id == -2) {
            id = Make("gone");
            World->DelEntity(id);
        }
        if (c.DestroyWorld) World->Destroy();
        // Counted after the world may have been destroyed, so the same before-and-after comparison
        // fits all four cases.
        const int alive = World->GetAliveCount();

        std::unordered_set<int> destroyed;
        LogCapture log;
        ASSERT_NO_THROW(EcsFactory::Destroy(id, *World, destroyed, true));
        // The whole list of info lines is compared, so a second info line from the call would fail
        // just as a missing one would.
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  std::vector<std::string>{"Destroy: entity " + std::to_string(id) +
                                           " is no longer alive; nothing to destroy"});
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_TRUE(destroyed.empty());
        EXPECT_EQ(World->GetAliveCount(), alive);
        Frame();
        EXPECT_TRUE(bystanderObject);
        // A destroyed world has no live entities, not even the bystander, so there only the
        // bystander's object can be checked.
        if (!c.DestroyWorld) {
            EXPECT_TRUE(World->IsEntityAlive(bystander));
        }
    }
}

TEST_F(EntityGlue, EveryHolderOfADeadIdStaysDeadAfterTheIdIsReused) {
    auto shared = std::make_shared<LobbySharedData>();
    shared->World = World;
    Facade::SharedData = shared;
    Transform* follow = GameObject::Create("owner")->GetTransform();
    // Declared outside the cases because the list case fills it by reference and the last line of
    // the test reads it after the id has been reused.
    ListEcsPackedEntityWithWorld list;
    struct Case {
        const char* Name;
        // Holds the dead id; `child` is a live entity made before the death, for the parent link.
        std::function<EcsPackedEntityWithWorld(int dead, int child)> Hold;
    };
    const Case cases[] = {
        {"packed entity", [&](int dead, int) { return World->PackEntityWithWorld(dead); }},
        {"parent link",
         [&](int dead, int child) {
             EcsFactory::SetParent(child, dead, *World);
             // The link is one-sided: the live child records a handle to the dead parent, but the
             // parent's id gets no HasChild, which would otherwise put a component on an entity
             // that doesn't exist.
             EXPECT_FALSE(World->GetPool<HasChild>().Has(dead));
             return World->GetPool<Parent>().Get(child).Entity;
         }},
        {"packed list",
         [&](int dead, int) {
             list.Entities.clear();
             list.Add(dead, *World);
             return list.Entities.at(0);
         }},
        {"shared holder",
         [&](int dead, int) {
             return std::make_shared<CustomPackedEntityWithWorld>(dead, *World)->PackedEntity;
         }},
        {"effect that follows its owner",
         [&](int dead, int) {
             EcsFactory::CreateSpawnEffect(SpawnEffectData{}, {0, 0, 0}, Quat::Identity(), follow, dead);
             auto& effects = World->GetPool<SpawnEffect>();
             EcsPackedEntityWithWorld owner;
             for (int e : World->Filter<SpawnEffect>().End()) {
                 EXPECT_EQ(e, dead);  // the effect took the freed id; its owner is still nobody
                 owner = effects.Get(e).ParentEntity;
                 EXPECT_FALSE(EcsFactory::IsValid(owner));
             }
             // Deleting the effect frees the id again. If the effect kept it, the "reused" entity
             // made later would get another id and the case would not test reuse.
             for (int e : World->Filter<SpawnEffect>().End()) effects.Del(e);
             return owner;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int child = Make("child");
        const int dead = Make("dead");
        Kill(*World, dead, Death::Destroy);
        LogCapture log;
        EcsPackedEntityWithWorld held;
        ASSERT_NO_THROW(held = c.Hold(dead, child));
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_EQ(held.Id, dead);
        // The handle is checked twice: here while the id is free, and again after "reused" has
        // taken it, when a check by id alone would wrongly succeed.
        EXPECT_FALSE(EcsFactory::IsValid(held));

        ASSERT_EQ(Make("reused"), dead);
        EXPECT_FALSE(EcsFactory::IsValid(held));
        EXPECT_FALSE(EcsFactory::Has<RefComponent<Marker>>(held));
    }
    // The list still holds the handle from its own case. Its id now belongs to a live entity, yet
    // Contains must say no, so it can't go by the number alone.
    EXPECT_FALSE(list.Contains(list.Entities.at(0).Id));
}

// The reverse of the parent-link case above: here the child is dead. Neither side may change, or
// the parent would claim a child that is gone.
TEST_F(EntityGlue, ADeadChildGetsNoParentAndTheParentNoHasChild) {
    const int parent = Make("parent");
    const int child = Make("child");
    World->DelEntity(child);
    LogCapture log;
    ASSERT_NO_THROW(EcsFactory::SetParent(child, parent, *World));
    EXPECT_TRUE(log.Has(LogLevel::Info, "SetParent: entity " + std::to_string(child) +
                                            " is no longer alive; it gets no parent"));
    EXPECT_FALSE(World->GetPool<HasChild>().Has(parent));
    EXPECT_FALSE(EcsFactory::HasAnyChild(parent, *World));
}

TEST_F(EntityGlue, AComponentKeepsItsEntityWithTheGenerationOfItsRegistration) {
    ObjRef<GameObject> object;
    const int entity = Make("registered", &object);
    const Marker* marker = object->GetComponent<Marker>();
    std::shared_ptr<EcsWorld> world;
    int unpacked = -1;
    ASSERT_TRUE(marker->PackedEcsEntity().Unpack(world, unpacked));
    EXPECT_EQ(unpacked, entity);
    EXPECT_EQ(world, World);

    World->DelEntity(entity);
    // The new entity takes the freed id, so from here the component's stored number looks valid
    // again and only the generation shows that it is out of date.
    ASSERT_EQ(World->NewEntity(), entity);
    EXPECT_FALSE(marker->PackedEcsEntity().Unpack(world, unpacked));
    EXPECT_EQ(marker->EcsEntity(), entity);  // the id and world stay for whoever asks
    EXPECT_EQ(marker->GetEcsWorld(), World.get());

    // Registered again, it follows its new entity.
    EcsFactory::RegisterInEcs(object.Get(), *World, entity);
    // Registering the object again renews the generation held by its component. The id is the same
    // as before, so this success comes from the renewed handle, not from a new number.
    ASSERT_TRUE(marker->PackedEcsEntity().Unpack(world, unpacked));
    EXPECT_EQ(unpacked, entity);
}
