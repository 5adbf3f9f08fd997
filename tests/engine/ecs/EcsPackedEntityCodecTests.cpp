// Entity handles in reflected fields: written with id and generation, marked not alive once they
// stop unpacking; content cannot set them.
#include "EcsTestComponents.h"
#include "engine/core/Log.h"
#include "engine/ecs/EcsPackedEntityCodec.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;

namespace packed_codec_test {

// Both kinds of handle stand next to a plain field, so a test can see that handling them leaves
// Weight alone. The names passed in Visit become the JSON keys.
struct Link {
    EcsPackedEntityWithWorld Target;
    EcsPackedEntity Bare;
    int Weight = 1;
    template <class V>
    void Visit(V& v) {
        v("Target", Target);
        v("Bare", Bare);
        v("Weight", Weight);
    }
};

// Parsing the text again lets the tests compare values, whatever the spacing or key order of the
// output.
json Written(const Link& link) {
    return json::parse(WriteJson(link));
}

}  // namespace packed_codec_test

using namespace packed_codec_test;

TEST(EcsPackedEntityCodec, ALiveHandleIsItsIdAndGenerationAndADeadOneSaysSo) {
    RegisterEcsPackedEntityCodecs();
    enum class Ending { None, DeleteEntity, ReuseSlot, DestroyWorld, FreeWorld };
    for (Ending ending :
         {Ending::None, Ending::DeleteEntity, Ending::ReuseSlot, Ending::DestroyWorld, Ending::FreeWorld}) {
        auto world = EcsWorld::Create();
        // This entity takes id 0, so e is 1 and differs from the id of a default handle.
        world->NewEntity();
        const int e = world->NewEntity();
        world->GetPool<ecs_test::Health>().Add(e);
        world->DelEntity(e);
        ASSERT_EQ(world->NewEntity(), e);  // a second generation, so the number written is not 1
        world->GetPool<ecs_test::Health>().Add(e);
        const int16_t gen = world->GetEntityGen(e);
        ASSERT_GT(gen, 1);
        Link link{world->PackEntityWithWorld(e), world->PackEntity(e), 4};

        switch (ending) {
            case Ending::None:
                break;
            case Ending::DeleteEntity:
                world->DelEntity(e);
                break;
            case Ending::ReuseSlot:
                world->DelEntity(e);
                ASSERT_EQ(world->NewEntity(), e);
                break;
            case Ending::DestroyWorld:
                world->Destroy();
                break;
            case Ending::FreeWorld:
                // This drops the test's own reference. The handle refers to its world only weakly,
                // so it does not keep the world in existence.
                world.reset();
                break;
        }
        // A handle that no longer unpacks still writes the id and generation it was made with. The
        // alive key is added only as false; for Ending::None it must be missing altogether.
        json target = {{"id", e}, {"generation", gen}};
        if (ending != Ending::None) target["alive"] = false;
        // The bare handle names no world to test, so it only ever says which entity it was.
        EXPECT_EQ(Written(link),
                  json({{"Target", target}, {"Bare", {{"id", e}, {"generation", gen}}}, {"Weight", 4}}))
            << static_cast<int>(ending);
    }
}

TEST(EcsPackedEntityCodec, ADefaultHandleNamesNoLiveEntity) {
    RegisterEcsPackedEntityCodecs();
    // A default handle refers to no world, so it is written as not alive even though 0 could be a
    // real id.
    EXPECT_EQ(Written(Link{}).at("Target"), json({{"id", 0}, {"generation", 0}, {"alive", false}}));
}

TEST(EcsPackedEntityCodec, ContentCannotSetAHandleOneWarningEachAndTheValueStays) {
    RegisterEcsPackedEntityCodecs();
    auto world = EcsWorld::Create();
    const int e = world->NewEntity();
    world->GetPool<ecs_test::Health>().Add(e);
    Link link{world->PackEntityWithWorld(e), world->PackEntity(e), 1};
    const Link before = link;

    // The capture has to exist before ReadJson runs, or it would miss the warnings logged during
    // the read.
    LogCapture capture;
    ReadContext ctx{"links.json"};
    // One handle field gets an object shaped like the written form and the other a plain number.
    // Both are refused with a warning and not an error, so the read as a whole still returns true.
    ASSERT_TRUE(ReadJson(R"({"Target": {"id": 7, "generation": 3}, "Bare": 5, "Weight": 2})", link, ctx));
    EXPECT_EQ(link.Target, before.Target);
    EXPECT_EQ(link.Bare, before.Bare);
    EXPECT_EQ(link.Weight, 2);  // the fields around them read as usual
    EXPECT_EQ(ctx.Warnings, 2);
    EXPECT_EQ(ctx.Errors, 0);
    EXPECT_EQ(
        capture.Texts(LogLevel::Warning),
        (std::vector<std::string>{
            R"(links.json: field "Target" is an entity handle, which content cannot set; left as it was)",
            R"(links.json: field "Bare" is an entity handle, which content cannot set; left as it was)"}));
}
