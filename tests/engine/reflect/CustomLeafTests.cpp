/*
 * Exercises leaves whose JSON form is defined by a registered codec instead of a Visit method.
 * Door puts ObjectRef in the places a field can hold one, and its codec looks ids up in a table
 * that the caller passes through ReadContext::User. The same document is read, written, copied and
 * walked by a visitor. SetUp registers the codec and root types before each test, while NoCodec
 * and HiddenTrigger are left unregistered to show what happens without a codec or a type name.
 */
#include "ReflectTestTypes.h"

#include "engine/core/Log.h"
#include "engine/reflect/CustomLeaf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace reflect_test;

namespace custom_test {

// The shape of the scene layer's object references: {"$obj": "id"}, resolved by the loader.
struct ObjectRef {
    std::string Id;
    // Stays -1 until the codec finds the id. It is not written to JSON, but CopyFields carries it
    // over.
    int Resolved = -1;
};
ENGINE_CUSTOM_LEAF(ObjectRef);

// A typed reference is still an ObjectRef leaf.
template <class T>
struct TypedRef : ObjectRef {};

// Marked as a leaf but given no codec: reading or writing it throws, and copying still works.
struct NoCodec {
    int Value = 0;
};
ENGINE_CUSTOM_LEAF(NoCodec);

struct Trigger {
    // Door owns its trigger through a base pointer, so deleting a HiddenTrigger needs the virtual
    // destructor.
    virtual ~Trigger() = default;
    ObjectRef Target;
    template <class V>
    void Visit(V& v) {
        v("Target", Target);
    }
};

struct Door {
    ObjectRef Frame;
    TypedRef<Stats> Owner;
    std::vector<ObjectRef> Links;
    std::optional<ObjectRef> Maybe;
    std::map<std::string, ObjectRef> Named;
    std::unique_ptr<Trigger> OnOpen;
    std::string SeenFile;  // not a field: set by Visit from the reading context
    template <class V>
    void Visit(V& v) {
        // Context() is null when nothing is being read, so a copy leaves SeenFile empty. A visitor
        // passed to Door must offer Context(), even if it returns null.
        if (ReadContext* ctx = v.Context()) SeenFile = ctx->File;
        v("Frame", Frame);
        v("Owner", Owner);
        v("Links", Links);
        v("Maybe", Maybe);
        v("Named", Named);
        v("OnOpen", OnOpen);
    }
};

// A trigger kind nobody registered: a pointer to it cannot say its "$type".
struct HiddenTrigger : Trigger {};

struct Locked {
    NoCodec Code;
    template <class V>
    void Visit(V& v) {
        v("Code", Code);
    }
};

/// What the loader would hand over in ReadContext::User.
using IdTable = std::map<std::string, int>;

void RegisterObjectRefCodec() {
    RegisterCustomLeafCodec<ObjectRef>(
        "ObjectRef",
        [](const nlohmann::json& j, ObjectRef& ref, CustomLeafReader& reader) {
            auto id = j.is_object() ? j.find("$obj") : j.end();
            // Handles input such as 7, {} and {"$obj": 5}: one warning, and the reference keeps
            // its start values.
            if (!j.is_object() || id == j.end() || !id->is_string())
                return reader.Warning("expects {\"$obj\": id}");
            // Stored before the lookup, so an unknown reference keeps its id and can still be
            // written back or collected.
            ref.Id = id->get<std::string>();
            // User is untyped and the cast is unchecked: the caller must supply an IdTable or
            // null. With null, any id counts as unknown.
            auto* table = static_cast<IdTable*>(reader.Context().User);
            // Without a table this iterator belongs to no container; testing !table first keeps it
            // from being compared.
            auto found = table ? table->find(ref.Id) : IdTable::iterator{};
            if (!table || found == table->end())
                return reader.Error("names unknown object \"" + ref.Id + "\"");
            ref.Resolved = found->second;
        },
        [](const ObjectRef& ref, nlohmann::ordered_json& out, const WriteOptions&) {
            // The JSON library turns a list of pairs that start with a string into an object, here
            // {"$obj": "frame"} for the id "frame".
            out = {{"$obj", ref.Id}};
        });
}

/// Gathers every reference with its key, the way template instantiation remaps them.
struct RefCollector : RecursiveFieldVisitor {
    std::vector<std::string> Ids;
    void Custom(const FieldKey&, void* value, const CustomLeafOps& ops) override {
        // The type must be compared before the cast, since value is a bare void pointer. Owner, a
        // TypedRef, also arrives here as ObjectRef.
        if (*ops.Type == typeid(ObjectRef)) Ids.push_back(static_cast<ObjectRef*>(value)->Id);
    }
};

class CustomLeafTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReflectTestTypes();
        ENGINE_REGISTER_ROOT(Trigger);
        ENGINE_REGISTER_ROOT(Door);
        RegisterObjectRefCodec();
    }
};

// With the table of the first test, "ghost" is unknown and 7 is not a reference at all; the other
// references resolve.
constexpr const char* kDoor =
    R"({"Frame":{"$obj":"frame"},"Owner":{"$obj":"owner"},"Links":[{"$obj":"a"},{"$obj":"ghost"},7],)"
    R"("Maybe":{"$obj":"a"},"Named":{"k":{"$obj":"frame"}},"OnOpen":{"$type":"Trigger","Target":{"$obj":"owner"}}})";

TEST_F(CustomLeafTest, CodecReadsThroughTheLoadersResolver) {
    IdTable ids{{"frame", 1}, {"owner", 2}, {"a", 3}};
    ReadContext ctx{"door.json", &ids};
    Door door;
    LogCapture capture;
    ASSERT_TRUE(ReadJson(kDoor, door, ctx));
    EXPECT_EQ(door.Frame.Resolved, 1);
    EXPECT_EQ(door.Owner.Resolved, 2);
    // Elements that fail to read keep their slot, so later indexes still match the JSON.
    ASSERT_EQ(door.Links.size(), 3u);
    EXPECT_EQ(door.Links[0].Resolved, 3);
    EXPECT_EQ(door.Links[1].Resolved, -1);
    ASSERT_TRUE(door.Maybe.has_value());
    EXPECT_EQ(door.Maybe->Resolved, 3);
    EXPECT_EQ(door.Named.at("k").Resolved, 1);
    ASSERT_NE(door.OnOpen, nullptr);
    EXPECT_EQ(door.OnOpen->Target.Resolved, 2);
    EXPECT_EQ(door.SeenFile, "door.json");

    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Has(LogLevel::Error, R"(door.json: field "Links[1]" names unknown object "ghost")"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(door.json: field "Links[2]" expects {"$obj": id})"));
    EXPECT_EQ(ctx.Errors, 1);
    EXPECT_EQ(ctx.Warnings, 1);
}

TEST_F(CustomLeafTest, CodecWritesAndCopyNeedsNoCodec) {
    IdTable ids{{"frame", 1}, {"owner", 2}, {"a", 3}, {"ghost", 4}};
    ReadContext ctx{"door.json", &ids};
    Door door;
    ASSERT_TRUE(ReadJson(kDoor, door, ctx));
    // Drops the element made from 7, which would otherwise be written with an empty id.
    door.Links.pop_back();
    EXPECT_EQ(
        WriteJson(door),
        R"({"Frame":{"$obj":"frame"},"Owner":{"$obj":"owner"},"Links":[{"$obj":"a"},{"$obj":"ghost"}],)"
        R"("Maybe":{"$obj":"a"},"Named":{"k":{"$obj":"frame"}},"OnOpen":{"$type":"Trigger","Target":{"$obj":"owner"}}})");

    Door copy;
    CopyFields(door, copy);
    // Resolved isn't in the JSON form, so a 2 here shows that the copy works on the value and
    // doesn't go through the codec.
    EXPECT_EQ(copy.Owner.Resolved, 2);
    EXPECT_EQ(copy.OnOpen->Target.Id, "owner");
    EXPECT_TRUE(copy.SeenFile.empty());
}

TEST_F(CustomLeafTest, RecursiveVisitorFindsEveryReference) {
    IdTable ids{{"frame", 1}, {"owner", 2}, {"a", 3}};
    ReadContext ctx{"door.json", &ids};
    Door door;
    ASSERT_TRUE(ReadJson(kDoor, door, ctx));
    RefCollector collector;
    VisitFields(door, collector);
    // Ids follow the order of Visit: Frame, Owner, three Links (the empty one comes from 7),
    // Maybe, Named, then the trigger's Target.
    EXPECT_EQ(collector.Ids,
              (std::vector<std::string>{"frame", "owner", "a", "ghost", "", "a", "frame", "owner"}));
}

TEST_F(CustomLeafTest, AMissingCodecIsAProgrammingError) {
    Locked locked;
    // Thrown rather than logged, unlike bad input: no change to the JSON could make this read
    // work.
    EXPECT_THROW(ReadJson(R"({"Code":1})", locked), std::logic_error);
    EXPECT_THROW(WriteJson(locked), std::logic_error);
    Locked other;
    locked.Code.Value = 5;
    CopyFields(locked, other);
    EXPECT_EQ(other.Code.Value, 5);
}

// Dumps write whatever happens to be live: where nothing can write a field it is null, and the
// fields around it are written as usual.
TEST_F(CustomLeafTest, UnwritableFieldsCanBeWrittenAsNull) {
    WriteOptions lenient;
    lenient.UnwritableAsNull = true;
    EXPECT_EQ(WriteJson(Locked{}, lenient), R"({"Code":null})");
    Door door;
    door.Frame.Id = "frame";
    // The pointee's real type has no registered name, so no "$type" can be written; strict options
    // throw, lenient ones put null in place of the whole object.
    door.OnOpen = std::make_unique<HiddenTrigger>();
    EXPECT_THROW(WriteJson(door), std::logic_error);
    const nlohmann::json written = nlohmann::json::parse(WriteJson(door, lenient));
    EXPECT_TRUE(written.at("OnOpen").is_null());
    EXPECT_EQ(written.at("Frame"), nlohmann::json({{"$obj", "frame"}}));
    EXPECT_EQ(written.at("Links"), nlohmann::json::array());
}

}  // namespace custom_test
