/*
 * Checks that CopyFields makes a target equal to its source in the fields that Visit declares, and
 * touches nothing else. Sources are filled from JSON or by hand, the targets often start with
 * stale values, and the results are compared as JSON text or member by member. Owned objects have
 * to come out as independent clones of their real type, which relies on the type registrations
 * made in SetUp.
 */
#include "ReflectTestTypes.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace reflect_test;

namespace {

// An object template: declared fields are copied, run-time state is not.
struct Prefab {
    std::string Name = "prefab";
    std::unique_ptr<Condition> Rule;
    std::optional<Stats> Override;
    std::map<std::string, int> Scores;
    int RuntimeCounter = 0;  // not a field
    template <class V>
    void Visit(V& v) {
        // CopyFields sees just the members passed to v here; RuntimeCounter isn't passed, so a
        // target keeps its own.
        v("Name", Name);
        v("Rule", Rule);
        v("Override", Override);
        v("Scores", Scores);
    }
};

class CopyFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterReflectTestTypes(); }
};

TEST_F(CopyFieldsTest, CopiesEveryDeclaredFieldDeeply) {
    Everything source;
    ASSERT_TRUE(ReadJson(R"({"I64":-5,"S":"s","Mode":2,"V3":[1,2,3],"Nested":{"Hp":3},"StatsList":[{"Hp":8}],
        "Conditions":[{"$type":"Condition_Or","Any":[{"$type":"Condition_Count","Count":6}]}],
        "Main":{"$type":"Condition_AtLeast","Margin":9},"Scores":{"a":1},"ByLevel":{"3":{"Hp":2}},
        "MaybeInt":4,"MaybeStats":{"Speed":8}})",
                         source));
    Everything target;
    // Stale contents show that containers are replaced, not merged: "stale" must go, and Numbers,
    // which the JSON doesn't mention, must end up empty like the source's.
    target.Scores = {{"stale", 1}};
    target.Numbers = {9, 9, 9};
    CopyFields(source, target);
    EXPECT_EQ(WriteJson(target), WriteJson(source));
    EXPECT_TRUE(target.Scores.count("stale") == 0);

    // Owned pointees are clones, not shared.
    ASSERT_NE(target.Conditions[0], nullptr);
    EXPECT_NE(target.Conditions[0], source.Conditions[0]);
    // The reference cast throws on a wrong type, while the pointer cast gives null, which the next
    // assertion catches.
    auto* sourceCount =
        dynamic_cast<Condition_Count*>(dynamic_cast<Condition_Or&>(*source.Conditions[0]).Any[0].get());
    ASSERT_NE(sourceCount, nullptr);
    // Changing the source after the copy exposes sharing: a shared Condition_Count would now read
    // 100 in the target instead of 6.
    sourceCount->Count = 100;
    source.Main->Negate = true;
    auto* targetCount =
        dynamic_cast<Condition_Count*>(dynamic_cast<Condition_Or&>(*target.Conditions[0]).Any[0].get());
    ASSERT_NE(targetCount, nullptr);
    EXPECT_EQ(targetCount->Count, 6);
    EXPECT_FALSE(target.Main->Negate);
    // Margin belongs to the derived type, so it would be lost if the clone were sliced to
    // Condition.
    EXPECT_EQ(dynamic_cast<Condition_AtLeast&>(*target.Main).Margin, 9.0f);
}

TEST_F(CopyFieldsTest, EmptiesFollowTheSource) {
    Prefab source;
    Prefab target;
    target.Rule = std::make_unique<Condition_True>();
    target.Override = Stats{};
    target.Scores = {{"x", 1}};
    CopyFields(source, target);
    EXPECT_EQ(target.Rule, nullptr);
    EXPECT_FALSE(target.Override.has_value());
    EXPECT_TRUE(target.Scores.empty());
}

TEST_F(CopyFieldsTest, LeavesUndeclaredMembersAlone) {
    Prefab source;
    source.Name = "crate";
    source.RuntimeCounter = 5;
    source.Override = Stats{1, 2.0f};
    Prefab target;
    target.RuntimeCounter = 9;
    CopyFields(source, target);
    EXPECT_EQ(target.Name, "crate");
    EXPECT_EQ(target.RuntimeCounter, 9);
    ASSERT_TRUE(target.Override.has_value());
    EXPECT_EQ(target.Override->Hp, 1);
}

TEST_F(CopyFieldsTest, CopiesThroughBaseReferencesOfTheSameDynamicType) {
    Condition_AtLeast a;
    a.Count = 3;
    a.Margin = 7.0f;
    a.Negate = true;
    Condition_AtLeast b;
    Condition& fromBase = a;
    Condition& toBase = b;
    // The static type is Condition, yet Count and Margin must arrive too, so the copy has to go by
    // the dynamic type.
    CopyFields<Condition>(fromBase, toBase);
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b.Margin, 7.0f);
    EXPECT_TRUE(b.Negate);

    Condition_Count other;
    Condition& otherBase = other;
    // Condition_AtLeast into Condition_Count: differing dynamic types throw rather than copy the
    // common part.
    EXPECT_THROW(CopyFields<Condition>(fromBase, otherBase), std::logic_error);
}

TEST_F(CopyFieldsTest, RegistryClonesByErasedType) {
    Condition_Count original;
    original.Tag = "clone me";
    const TypeInfo& type = TypeRegistry::Instance().Get<Condition_Count>();
    ObjectPtr clone = type.Clone(&original);
    // The clone comes back type-erased, and static_cast checks nothing, so the caller must name
    // the type it was cloned from.
    EXPECT_EQ(static_cast<Condition_Count*>(clone.get())->Tag, "clone me");
    CopyFields(original, original);  // copying onto itself changes nothing
    EXPECT_EQ(original.Tag, "clone me");
}

}  // namespace
