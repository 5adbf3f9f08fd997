/*
 * Exercises the type registry: lookup, derivation, creation by name, field lists, registration
 * errors, and JSON through type-erased pointers. The fixture registers the shared types and two
 * local ones before each test, in the single registry that Instance() returns. Since that repeats
 * for every test, it relies on an identical registration being accepted again without effect.
 * Lookups by name or type report a miss as null, while Get and misuse of a TypeInfo throw
 * std::logic_error, and the tests pin down which call does which.
 */
#include "ReflectTestTypes.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace reflect_test;

namespace {

// A second base placed first, so that the Condition subobject sits at a non-zero offset.
struct Mixin {
    virtual ~Mixin() = default;
    double Padding[3] = {1, 2, 3};
};
// Only the Condition base is registered and visited, so Mixin and its Padding stay out of the
// field list. With 8-byte pointers and doubles, Mixin takes 32 bytes (a vtable pointer and three
// doubles), and Condition starts after them.
struct Condition_Mixed : Mixin, Condition {
    int Kind() const override { return 5; }
    int Extra = 11;
    template <class V>
    void Visit(V& v) {
        VisitBase<Condition>(v, *this);
        v("Extra", Extra);
    }
};

// Must stay unregistered: tests use it for failed lookups and as the unknown base of OrphanChild.
// The virtual destructor makes it polymorphic.
struct Orphan {
    virtual ~Orphan() = default;
};
struct OrphanChild : Orphan {};
// Reports one field name twice, which registration accepts but Fields() rejects.
struct Twice {
    int A = 0;
    template <class V>
    void Visit(V& v) {
        v("A", A);
        v("A", A);
    }
};
// Every attempt to register this type is expected to throw, and a test then checks that it is
// still unknown.
struct Taken {};
struct NoFields {};

class TypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first, because Condition_Mixed names Condition as its base and registering
        // under an unknown base throws. The order also puts Condition_Mixed last among the derived
        // types.
        RegisterReflectTestTypes();
        TypeRegistry::Instance().Register<Condition_Mixed, Condition>("Condition_Mixed");
        TypeRegistry::Instance().Register<NoFields>("NoFields");
    }
    TypeRegistry& Registry() { return TypeRegistry::Instance(); }
    std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
        std::vector<std::string> out;
        for (const TypeInfo* t : types) out.push_back(t->Name());
        return out;
    }
};

TEST_F(TypeRegistryTest, FindsTypesByNameAndByCppType) {
    const TypeInfo* byName = Registry().Find("Condition_Or");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, Registry().FindByType<Condition_Or>());
    EXPECT_EQ(byName->Base(), Registry().FindByType<Condition>());
    EXPECT_EQ(byName->Type(), std::type_index(typeid(Condition_Or)));
    EXPECT_TRUE(byName->IsPolymorphic());
    EXPECT_FALSE(Registry().Get<Stats>().IsPolymorphic());
    EXPECT_EQ(Registry().Find("Condition_Xor"), nullptr);
    EXPECT_EQ(Registry().FindByType<Orphan>(), nullptr);
    // Get throws for the same unknown type that FindByType answers with null.
    EXPECT_THROW(Registry().Get<Orphan>(), std::logic_error);
}

TEST_F(TypeRegistryTest, ListsDerivedTypesInRegistrationOrder) {
    // The list covers indirect descendants, such as Condition_AtLeast through Condition_Count, but
    // leaves out Condition itself, although IsDerivedFrom counts a type as derived from itself.
    EXPECT_EQ(Names(Registry().DerivedOf(Registry().Get<Condition>())),
              (std::vector<std::string>{"Condition_True", "Condition_Count", "Condition_AtLeast",
                                        "Condition_Or", "Condition_Mixed"}));
    EXPECT_EQ(Names(Registry().DerivedOf(Registry().Get<Condition_Count>())),
              (std::vector<std::string>{"Condition_AtLeast"}));
    EXPECT_TRUE(Registry().DerivedOf(Registry().Get<Gadget>()).empty());
}

TEST_F(TypeRegistryTest, DerivationIsReflexiveAndTransitive) {
    struct Case {
        const char* A;
        const char* B;
        bool Derived;
    };
    const Case cases[] = {
        {"Condition_AtLeast", "Condition", true},
        {"Condition_AtLeast", "Condition_Count", true},
        {"Condition_Count", "Condition_AtLeast", false},
        {"Condition", "Condition", true},
        {"Gadget", "Condition", false},
        {"Condition_Or", "Condition_Count", false},
    };
    // Find is dereferenced unchecked, so each name in the table must be registered.
    for (const Case& c : cases)
        EXPECT_EQ(Registry().IsDerivedFrom(*Registry().Find(c.A), *Registry().Find(c.B)), c.Derived)
            << c.A << " / " << c.B;
}

TEST_F(TypeRegistryTest, CreatesClassesByName) {
    std::unique_ptr<Condition> made = Registry().Create<Condition>("Condition_AtLeast");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), 3);
    // The requested type may be any base of the named one, not just the root.
    EXPECT_NE(Registry().Create<Condition_Count>("Condition_AtLeast"), nullptr);
    EXPECT_EQ(Registry().Create<Condition>("Gadget"), nullptr);
    EXPECT_EQ(Registry().Create<Condition>("Condition"), nullptr);  // abstract
    EXPECT_EQ(Registry().Create<Condition>("Nope"), nullptr);
    // Both types derive from Condition, but neither from the other, so the result is null rather
    // than a wrongly typed object.
    EXPECT_EQ(Registry().Create<Condition_Count>("Condition_True"), nullptr);

    std::unique_ptr<Stats> plain = Registry().Create<Stats>("Stats");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Hp, 100);
}

TEST_F(TypeRegistryTest, ErasedFactoryAndUpcastAcrossMultipleInheritance) {
    const TypeInfo& mixed = Registry().Get<Condition_Mixed>();
    ObjectPtr object = mixed.Create();
    // The erased pointer addresses the complete object, so it may be cast only to the exact type.
    // Casting it straight to Condition* would skip the offset and point into Mixin.
    auto* exact = static_cast<Condition_Mixed*>(object.get());
    auto* asBase = static_cast<Condition*>(mixed.Upcast(object.get(), Registry().Get<Condition>()));
    EXPECT_EQ(asBase, static_cast<Condition*>(exact));
    // Compares raw addresses; comparing typed pointers would let the compiler adjust for the
    // offset and hide the difference.
    EXPECT_NE(static_cast<void*>(asBase), object.get());
    EXPECT_THROW(mixed.Upcast(object.get(), Registry().Get<Gadget>()), std::logic_error);

    std::unique_ptr<Condition> made = Registry().Create<Condition>("Condition_Mixed");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), 5);

    std::unique_ptr<Condition> read;
    // The target is a null base pointer, so the concrete type comes from $type. The checks below
    // show that the new object reached the pointer with the offset applied.
    ASSERT_TRUE(ReadJson(R"({"$type":"Condition_Mixed","Negate":true,"Extra":4})", read));
    auto* readMixed = dynamic_cast<Condition_Mixed*>(read.get());
    ASSERT_NE(readMixed, nullptr);
    EXPECT_EQ(readMixed->Extra, 4);
    EXPECT_TRUE(readMixed->Negate);
    EXPECT_EQ(WriteJson(read), R"({"$type":"Condition_Mixed","Negate":true,"Extra":4})");
}

TEST_F(TypeRegistryTest, AbstractTypesCannotBeCreated) {
    const TypeInfo& condition = Registry().Get<Condition>();
    EXPECT_FALSE(condition.CanCreate());
    EXPECT_THROW(condition.Create(), std::logic_error);
    // Negate is missing here, yet it does appear in the lists of the concrete types derived from
    // Condition.
    EXPECT_TRUE(condition.Fields().empty());
    // CreateAs on a TypeInfo throws for an unrelated type, where the registry's Create by name
    // returns null.
    EXPECT_THROW(Registry().Get<Condition_True>().CreateAs<Gadget>(), std::logic_error);
}

TEST_F(TypeRegistryTest, FieldListsPutBaseFieldsFirst) {
    struct Case {
        const char* Type;
        std::vector<std::string> Fields;
    };
    const Case cases[] = {
        {"Condition_True", {"Negate"}},
        {"Condition_Count", {"Negate", "Count", "Tag"}},
        {"Condition_AtLeast", {"Negate", "Count", "Tag", "Margin"}},
        {"Condition_Mixed", {"Negate", "Extra"}},
        {"GameSettings", {"Title", "Version", "Weapons"}},
        {"NoFields", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const FieldInfo& f : Registry().Find(c.Type)->Fields()) names.push_back(f.Name);
        EXPECT_EQ(names, c.Fields) << c.Type;
    }
    const auto& fields = Registry().Get<Everything>().Fields();
    // Guards the fixed indexes below, which follow the order of the calls in Everything::Visit.
    ASSERT_EQ(fields.size(), 27u);
    EXPECT_EQ(fields[0].Kind, FieldKind::Bool);
    EXPECT_EQ(fields[8].Kind, FieldKind::Enum);
    EXPECT_EQ(fields[18].Kind, FieldKind::Record);
    EXPECT_EQ(fields[21].Kind, FieldKind::Sequence);
    EXPECT_EQ(fields[22].Kind, FieldKind::Pointer);
    EXPECT_EQ(fields[24].Kind, FieldKind::Map);
    EXPECT_EQ(fields[26].Kind, FieldKind::Optional);
    EXPECT_STREQ(FieldKindName(fields[21].Kind), "vector");
}

TEST_F(TypeRegistryTest, RegistrationConflictsThrowAndChangeNothing) {
    const TypeInfo& again = Registry().Register<Condition_Count, Condition>("Condition_Count");
    EXPECT_EQ(&again, Registry().FindByType<Condition_Count>());  // identical repeat is a no-op
    // Taken after the accepted repeat, so it is the baseline for the failing calls only.
    std::size_t count = Registry().All().size();

    // The cases in order: a name owned by another type, a second name for a known type, a changed
    // base, an unregistered base, a name containing a scope, and an empty name. Calls with two
    // template arguments need the extra parentheses, or the macro would split them at the comma.
    EXPECT_THROW(Registry().Register<Taken>("Stats"), std::logic_error);
    EXPECT_THROW(Registry().Register<Condition_Count>("Counter"), std::logic_error);
    EXPECT_THROW((Registry().Register<Condition_AtLeast, Condition>("Condition_AtLeast")), std::logic_error);
    EXPECT_THROW((Registry().Register<OrphanChild, Orphan>("OrphanChild")), std::logic_error);
    EXPECT_THROW(Registry().Register<Taken>("game::Taken"), std::logic_error);
    EXPECT_THROW(Registry().Register<Taken>(""), std::logic_error);
    EXPECT_EQ(Registry().All().size(), count);
    EXPECT_EQ(Registry().Find("OrphanChild"), nullptr);
    EXPECT_EQ(Registry().FindByType<Taken>(), nullptr);
}

TEST_F(TypeRegistryTest, DuplicateFieldNamesFailLoudly) {
    const TypeInfo& twice = Registry().Register<Twice>("Twice");
    // The duplicate surfaces when the field list is requested, not at registration.
    EXPECT_THROW(twice.Fields(), std::logic_error);
}

TEST_F(TypeRegistryTest, TypeOfFollowsTheDynamicType) {
    Condition_AtLeast atLeast;
    // The static type is Condition, so finding Condition_AtLeast proves that the lookup uses the
    // runtime type.
    const Condition& asBase = atLeast;
    EXPECT_EQ(TypeOf(asBase), Registry().FindByType<Condition_AtLeast>());
    Orphan orphan;
    EXPECT_EQ(TypeOf(orphan), nullptr);
}

TEST_F(TypeRegistryTest, ErasedReadAndWriteByTypeName) {
    const TypeInfo* type = Registry().Find("Condition_Count");
    ASSERT_NE(type, nullptr);
    ObjectPtr object = type->Create();
    ReadContext ctx{"count.json"};
    // The JSON needs no $type because the type is passed in. Negate is absent from the input and
    // keeps its default, which is why the output below shows it as false.
    ASSERT_TRUE(ReadJson(R"({"Count":12,"Tag":"x"})", *type, object.get(), ctx));
    EXPECT_EQ(static_cast<Condition_Count*>(object.get())->Count, 12);
    WriteOptions options;
    options.WriteType = true;
    EXPECT_EQ(WriteJson(*type, object.get(), options),
              R"({"$type":"Condition_Count","Negate":false,"Count":12,"Tag":"x"})");
}

}  // namespace
