// RefComponent<T> registers itself the first time a T adds its reference record: named after T's
// registered name (else its class name), once per T, never on a name another type holds.
#include "engine/app/EntityDump.h"
#include "engine/content/ComponentTypes.h"
#include "engine/reflect/Reflect.h"
#include "game/GameTestSupport.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace game;
using nlohmann::json;

namespace ref_test {

// Registered under a name that is not its class name.
struct LanternComponent : AEcsComponent {
    void InitEcs(EcsWorld& world, int entity) override { AddRefComponent<LanternComponent>(world, entity); }
};
// Never registered.
struct Unnamed : AEcsComponent {
    void InitEcs(EcsWorld& world, int entity) override { AddRefComponent<Unnamed>(world, entity); }
};
// Never registered, and its class name is that of the game's player.
struct Player : AEcsComponent {
    void InitEcs(EcsWorld& world, int entity) override { AddRefComponent<Player>(world, entity); }
};

class RefComponentTypes : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
        RegisterComponent<LanternComponent, AEcsComponent>("Lantern");
        World = EcsWorld::Create();
    }
    void TearDown() override {
        World.reset();
        GameTest::TearDown();
    }
    // A new object named `name` with a T, registered as an entity of World; the entity's dump.
    template <class T>
    json Register(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<T>();
        EcsFactory::RegisterInEcs(object, *World);
        const int entity = object->GetComponent<T>()->EcsEntity();
        for (const auto& e : DumpEntities(*World))
            if (e.at("id") == entity) return json::parse(e.dump());
        return json();
    }
    std::shared_ptr<EcsWorld> World;
};

// The fields of the named component in an entity's dump entry, or null.
json FieldsOf(const json& entry, const std::string& component) {
    const json& names = entry.at("components");
    const auto it = std::find(names.begin(), names.end(), component);
    return it == names.end() ? json() : entry.at("fields").at(static_cast<size_t>(it - names.begin()));
}

}  // namespace ref_test

using namespace ref_test;

TEST_F(RefComponentTypes, NamedAfterTheTargetsRegisteredNameElseItsClassName) {
    // The game's player's record holds "RefComponent<Player>" before the look-alike asks for it.
    RegisterRefComponentType<game::Player>(World->GetPool<RefComponent<game::Player>>());
    ASSERT_NE(TypeRegistry::Instance().Find("RefComponent<Player>"), nullptr);

    struct Case {
        json Entity;
        std::string Name;
        const std::type_info& Type;
        json Value;
    };
    const Case cases[] = {
        {Register<LanternComponent>("lamp"),
         "RefComponent<Lantern>",
         typeid(RefComponent<LanternComponent>),
         {{"$obj", "lamp"}, {"$comp", "Lantern"}}},
        {Register<Unnamed>("thing"),
         "RefComponent<Unnamed>",
         typeid(RefComponent<Unnamed>),
         {{"$obj", "thing"}, {"$comp", "Unnamed"}}},
        {Register<ref_test::Player>("double"),
         "RefComponent<ref_test.Player>",
         typeid(RefComponent<ref_test::Player>),
         {{"$obj", "double"}, {"$comp", "Player"}}},
    };
    for (const Case& c : cases) {
        const TypeInfo* type = TypeRegistry::Instance().Find(c.Name);
        ASSERT_NE(type, nullptr) << c.Name;
        EXPECT_EQ(type->Type(), std::type_index(c.Type)) << c.Name;
        EXPECT_EQ(FieldsOf(c.Entity, c.Name), json({{"Value", c.Value}})) << c.Entity.dump();
    }
    EXPECT_EQ(TypeRegistry::Instance().Find("RefComponent<Player>")->Type(),
              std::type_index(typeid(RefComponent<game::Player>)));
}

TEST_F(RefComponentTypes, RegisteredOnceWhateverTheWorldOrEntity) {
    Register<Unnamed>("first");
    const TypeInfo* type = TypeRegistry::Instance().FindByType<RefComponent<Unnamed>>();
    ASSERT_NE(type, nullptr);
    const size_t count = TypeRegistry::Instance().All().size();

    Register<Unnamed>("second");
    World = EcsWorld::Create();
    const json third = Register<Unnamed>("third");
    EXPECT_EQ(TypeRegistry::Instance().All().size(), count);
    EXPECT_EQ(TypeRegistry::Instance().FindByType<RefComponent<Unnamed>>(), type);
    EXPECT_EQ(FieldsOf(third, "RefComponent<Unnamed>"),
              json({{"Value", {{"$obj", "third"}, {"$comp", "Unnamed"}}}}));
}
