// Helper functions without scene objects: ad intervals, wrap-around indices, 2D to 3D and the
// list of a class's kinds.
#include "engine/reflect/Reflect.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/conditions/Condition.h"
#include "game/frame/utils/Helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Checks helpers that work on plain values, each against a small table or a direct comparison, and
// the lookup of types below a class. For the lookup a little class tree is registered with the
// reflection system inside the test: creatable kinds, an abstract one in the middle and one
// without a default constructor. The registration has to come before the query, because the lookup
// reads what was registered.
struct KindsBase {
    virtual ~KindsBase() = default;
    virtual void Kind() = 0;
};
struct KindsOpened : KindsBase {
    void Kind() override {}
};
struct KindsGrouped : KindsBase {};  // still abstract
struct KindsClosed : KindsGrouped {
    void Kind() override {}
};
// It can be instantiated in C++, but not without an argument, so the lookup has to leave it out.
struct KindsWithArgument : KindsBase {
    explicit KindsWithArgument(int) {}
    void Kind() override {}
};

std::vector<std::string> Names(const std::vector<const engine::TypeInfo*>& types) {
    std::vector<std::string> names;
    for (const engine::TypeInfo* type : types) names.push_back(type->Name());
    return names;
}

}  // namespace

// A previous time of zero or below counts as no ad and gives 0. Otherwise the difference is
// capped: 20000 - 100 = 19900 becomes 9999, while 10098 - 100 = 9998 stays just under the cap.
TEST(Helper, AdsDeltaIsZeroWithoutAPreviousAdAndCappedAt9999) {
    struct Case {
        std::int64_t Previous, Current, Delta;
    };
    const std::vector<Case> cases{
        {0, 12345, 0},      {-5, 100, 0},       {100, 20000, 9999},           {100, 160, 60},
        {100, 10099, 9999}, {100, 10098, 9998}, {1700000000, 1700000030, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::GetAdsDeltaLastTime(c.Previous, c.Current), c.Delta)
            << c.Previous << " " << c.Current;
}

TEST(Helper, LeftAndRightIndicesWrapAround) {
    const std::vector<char> list{'a', 'b', 'c'};
    struct Case {
        int Current, Left, Right;
    };
    // With three items, left of 0 is 2 and right of 2 is 0. A list of one item leads back to 0
    // both ways.
    for (const Case& c : std::vector<Case>{{0, 2, 1}, {1, 0, 2}, {2, 1, 0}}) {
        EXPECT_EQ(Helper::GetLeftIndex(list, c.Current), c.Left) << c.Current;
        EXPECT_EQ(Helper::GetRightIndex(list, c.Current), c.Right) << c.Current;
    }
    const std::vector<char> one{'x'};
    EXPECT_EQ(Helper::GetLeftIndex(one, 0), 0);
    EXPECT_EQ(Helper::GetRightIndex(one, 0), 0);
}

TEST(Helper, ToVector3PutsYOntoZ) {
    EXPECT_EQ(Helper::ToVector3({1.5f, -2.0f}), glm::vec3(1.5f, 0.0f, -2.0f));
}

TEST(Helper, FindInheritorTypesListsTheCreatableKindsBelowAClass) {
    ENGINE_REGISTER_ROOT(KindsBase);
    ENGINE_REGISTER_TYPE(KindsOpened, KindsBase);
    ENGINE_REGISTER_TYPE(KindsGrouped, KindsBase);
    ENGINE_REGISTER_TYPE(KindsClosed, KindsGrouped);
    ENGINE_REGISTER_TYPE(KindsWithArgument, KindsBase);
    // The abstract KindsGrouped is left out, yet the search goes on below it and finds
    // KindsClosed. The class asked for is not part of its own result, and the names come in the
    // order of registration.
    EXPECT_EQ(Names(Helper::FindInheritorTypes<KindsBase>()),
              (std::vector<std::string>{"KindsOpened", "KindsClosed"}));
    EXPECT_EQ(Names(Helper::FindInheritorTypes<KindsGrouped>()), (std::vector<std::string>{"KindsClosed"}));
    EXPECT_TRUE(Helper::FindInheritorTypes<KindsClosed>().empty());

    // The game's own types must be registered before conditions can be listed.
    RegisterFrameTypes();
    EXPECT_EQ(
        Names(Helper::FindInheritorTypes<Condition>()),
        (std::vector<std::string>{"Condition_Or", "Condition_And", "Condition_Not", "Condition_IsScene"}));
}
