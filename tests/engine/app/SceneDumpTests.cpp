// What the scene dump holds beside names: component fields as the type registry writes them,
// where UI objects sit in screen pixels, and the entities of the world the game points it at.
#include "../scene/SceneTestSupport.h"
#include "../ui/UITestRig.h"

#include "engine/app/EntityDump.h"
#include "engine/app/SceneDump.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentTypes.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::test;
using nlohmann::json;

namespace dump_test {

// Has no Visit and is left out of RegisterDumpTestTypes, so the dump can give its name but not its
// fields.
class Lamp : public Component {};

// A style kind nobody registered: the writer cannot name it, so the field is null.
struct GaugeStyle {
    // Makes the type polymorphic: the unique_ptr in Gauge can delete a derived style through this
    // base, and the real type behind the pointer can be told at run time.
    virtual ~GaugeStyle() = default;
};
struct SecretStyle : GaugeStyle {};

// Holds one field of each sort the writer treats differently: plain numbers, a reference to an
// object, a reference to a component and an owned polymorphic value.
class Gauge : public Component {
public:
    float Level = 0.5f;
    ObjRef<GameObject> Target;
    ObjRef<Rigidbody> Body;
    std::unique_ptr<GaugeStyle> Style;
    int Ticks = 3;

    // The texts passed here become the keys in the dump, so the expected JSON below has to change
    // with them.
    template <class V>
    void Visit(V& v) {
        v("Level", Level);
        v("Target", Target);
        v("Body", Body);
        v("Style", Style);
        v("Ticks", Ticks);
    }
};

// Entity components: one registered with fields, a tag, and an unregistered one with data.
struct Cargo {
    float Kg = 0.0f;
    ObjRef<GameObject> Owner;
    template <class V>
    void Visit(V& v) {
        v("Kg", Kg);
        v("Owner", Owner);
    }
};
// Registered but without a Visit, so its fields are an empty object, unlike the null of a type
// that is not registered.
struct Sleeping {};
namespace {
// Left unregistered, so its name has to come from the C++ type name. Being a template in an
// unnamed namespace, it has namespace parts both before its name and inside the angle brackets.
template <class T>
struct Boxed {
    T Value{};
};
struct Point {
    float X = 0.0f;
};
}  // namespace

// Called from two fixtures' SetUp and from a plain test, so one process can run it several times.
// Lamp, SecretStyle, Boxed and Point are left out on purpose, as the tests need types the registry
// does not know.
void RegisterDumpTestTypes() {
    RegisterContentTypes();
    ENGINE_REGISTER_ROOT(GaugeStyle);
    RegisterComponent<Gauge, Component>("Gauge");
    ENGINE_REGISTER_ROOT(Cargo);
    ENGINE_REGISTER_ROOT(Sleeping);
}

// Gives the first object with this path, or null. The pointer leads into `dump`, so the caller
// must keep the dump in a variable and not pass a temporary.
const json* FindObject(const json& dump, const std::string& path) {
    for (const json& o : dump.at("objects"))
        if (o.at("path") == path) return &o;
    return nullptr;
}

class DumpValues : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterDumpTestTypes();
    }
    void TearDown() override {
        // The provider is shared by the whole process and its lambda can hold a world. Clearing it
        // here, even after a failed assertion, lets that world go and keeps it out of the next
        // test's dump.
        SetSceneDumpWorldProvider(nullptr);
        SceneTest::TearDown();
    }
};

}  // namespace dump_test

using namespace dump_test;

TEST_F(DumpValues, EachComponentsFieldsFollowItsNameWithReferencesByPath) {
    // The function is handed to the source now and builds the scene when Boot loads "Main".
    Source->Add("Main", [](Scene& s) {
        GameObject* room = GameObject::Create("Room", &s);
        GameObject* ball = GameObject::Create("Ball", &s);
        // Parenting is what makes the ball's path "Room/Ball", used both to find it and as the
        // expected reference.
        ball->GetTransform()->SetParent(room->GetTransform());
        ball->AddComponent<Lamp>();
        Rigidbody* body = ball->AddComponent<Rigidbody>();
        body->SetMass(2.5f);
        Gauge* gauge = ball->AddComponent<Gauge>();
        gauge->Level = 0.25f;
        gauge->Target = room;
        gauge->Body = body;
        gauge->Style = std::make_unique<SecretStyle>();
    });
    Loop->Boot("Main");
    // ordered_json keeps the keys as they stand in the text, while plain json sorts them, so the
    // order can be checked just on this one.
    const nlohmann::ordered_json dump = nlohmann::ordered_json::parse(SceneDumpText());
    std::vector<std::string> keys;
    for (const auto& [key, value] : dump.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"activeScene", "scenes", "objects", "entities"}));

    // Parsed again as plain json, where objects compare equal whatever the order of their keys.
    const json all = json::parse(dump.dump());
    const json* ball = FindObject(all, "Room/Ball");
    ASSERT_NE(ball, nullptr);
    keys.clear();
    for (const auto& [key, value] : dump.at("objects").at(1).items()) keys.push_back(key);
    // Today's members in their order, then the fields; a 3D object has no screen rectangle.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"name", "path", "scene", "activeSelf", "activeInHierarchy", "layer",
                                        "tag", "position", "rotation", "scale", "components", "fields"}));
    // `components` and `fields` run in parallel: entry i of one belongs to entry i of the other,
    // which is why a component without known fields must still leave a null.
    EXPECT_EQ(ball->at("components"), json::array({"Lamp", "Rigidbody", "Gauge"}));
    const json& fields = ball->at("fields");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_TRUE(fields[0].is_null());  // nobody declared a Lamp's fields
    EXPECT_EQ(fields[1].at("mass"), 2.5);
    // The object reference is a path alone; the component reference adds the component's type to
    // its owner's path. Ticks was not set and shows its default. 0.25, like 2.5 above, is exact in
    // binary, so comparing for equality is sound.
    EXPECT_EQ(fields[2], json({{"Level", 0.25},
                               {"Target", {{"$obj", "Room"}}},
                               {"Body", {{"$obj", "Room/Ball"}, {"$comp", "Rigidbody"}}},
                               {"Style", nullptr},
                               {"Ticks", 3}}));
    // The room has no components: both lists are empty, not missing.
    EXPECT_EQ(FindObject(all, "Room")->at("fields"), json::array());
}

TEST_F(DumpValues, EntitiesOfTheProvidedWorldWithGenerationsNamesAndFields) {
    BootEmpty();
    GameObject* crate = GameObject::Create("Crate");
    std::shared_ptr<EcsWorld> world = EcsWorld::Create();
    const int first = world->NewEntity();
    const int gone = world->NewEntity();
    // The reference is used before the next pool is touched, so nothing here depends on it staying
    // valid later.
    Cargo& cargo = world->GetPool<Cargo>().Add(first);
    cargo.Kg = 3.5f;
    cargo.Owner = crate;
    world->GetPool<Sleeping>().Add(first);
    world->GetPool<Boxed<Point>>().Add(first).Value.X = 9.0f;
    // The entity gets a component before it is deleted, so the dump would show a stale entry if
    // the deletion left it in the pool.
    world->GetPool<Sleeping>().Add(gone);
    world->DelEntity(gone);
    const int reused = world->NewEntity();  // takes the deleted slot with a new generation
    // The generation checks below mean something just when the slot really was reused, so the test
    // stops here if it was not.
    ASSERT_EQ(reused, gone);
    world->GetPool<Sleeping>().Add(reused);
    const int unplaced = world->NewEntity();  // alive with no components yet

    // No provider, a provider without a world, and a destroyed world: no entities.
    EXPECT_EQ(json::parse(SceneDumpText()).at("entities"), json::array());
    SetSceneDumpWorldProvider([] { return std::shared_ptr<EcsWorld>(); });
    EXPECT_EQ(json::parse(SceneDumpText()).at("entities"), json::array());

    // The lambda holds its own shared pointer, so the world object lives on until the provider is
    // replaced.
    SetSceneDumpWorldProvider([world] { return world; });
    const json entities = json::parse(SceneDumpText()).at("entities");
    ASSERT_EQ(entities.size(), 3u);
    // The two lists match by position: Cargo has its fields, the tag an empty object, and the
    // unregistered Boxed<Point> null, although it holds 9. json::object() is spelled out because
    // empty braces would make a null.
    EXPECT_EQ(entities[0],
              json({{"id", first},
                    {"generation", world->GetEntityGen(first)},
                    {"components", {"Cargo", "Sleeping", "Boxed<Point>"}},
                    {"fields", {{{"Kg", 3.5}, {"Owner", {{"$obj", "Crate"}}}}, json::object(), nullptr}}}));
    EXPECT_EQ(entities[1].at("id"), reused);
    EXPECT_EQ(entities[1].at("generation"), world->GetEntityGen(reused));
    // The first slot was not recycled, so the reused one must have the higher generation; that is
    // how a reader of the dump tells the new entity from the deleted one.
    EXPECT_GT(world->GetEntityGen(reused), world->GetEntityGen(first));
    EXPECT_EQ(entities[1].at("components"), json::array({"Sleeping"}));
    // An entity with no components is still listed, with two empty lists.
    EXPECT_EQ(entities[2], json({{"id", unplaced},
                                 {"generation", world->GetEntityGen(unplaced)},
                                 {"components", json::array()},
                                 {"fields", json::array()}}));

    // The provider still returns this world, so the dump must notice for itself that it was
    // destroyed and not just test for null.
    world->Destroy();
    EXPECT_EQ(json::parse(SceneDumpText()).at("entities"), json::array());
}

TEST(EntityDumpNames, RegisteredNamesElseTheCppNameWithoutNamespaces) {
    RegisterDumpTestTypes();
    std::shared_ptr<EcsWorld> world = EcsWorld::Create();
    struct Case {
        // The pools belong to `world`, which has to outlive these references.
        const IEcsPool& Pool;
        std::string Name;
    };
    // Cargo is registered; the other three fall back to the type name. Namespaces are cut inside
    // the angle brackets too, while the space between the closing brackets stays as the type name
    // spells it.
    const Case cases[] = {
        {world->GetPool<Cargo>(), "Cargo"},
        {world->GetPool<Point>(), "Point"},
        {world->GetPool<Boxed<Point>>(), "Boxed<Point>"},
        {world->GetPool<Boxed<Boxed<int>>>(), "Boxed<Boxed<int> >"},
    };
    for (const Case& c : cases) EXPECT_EQ(EntityComponentName(c.Pool), c.Name) << c.Pool.GetTypeName();
}

namespace {

class DumpScreenRects : public UIRig {
protected:
    void SetUp() override {
        UIRig::SetUp();
        RegisterDumpTestTypes();
    }
    // Gives x, y, width and height. An unknown path fails the test, but a missing or null
    // rectangle just gives four zeros. EXPECT is used because gtest's ASSERT macros cannot stand
    // in a function that returns a value.
    static std::array<float, 4> ScreenRect(const std::string& path) {
        const json dump = json::parse(SceneDumpText());
        const json* object = FindObject(dump, path);
        EXPECT_NE(object, nullptr) << path;
        if (!object || !object->contains("screenRect") || !object->at("screenRect").is_array()) return {};
        return object->at("screenRect").get<std::array<float, 4>>();
    }
};

}  // namespace

// The rectangle is in the pointer's pixels: taps just inside it land on the button, taps just
// outside do not, through a canvas scale factor, a scaled parent and an off-centre pivot.
TEST_F(DumpScreenRects, APointerLandsOnTheObjectExactlyInsideItsScreenRect) {
    RectTransform* panel = Rect(CanvasObject, "Panel", {400, 300}, {100, 50});
    panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    Image* image = ImageAt(panel->GetGameObject(), "Button", {100, 60}, {40, 20});
    // Moves the pivot from the centre to a corner, so a rectangle worked out as if around the
    // centre would be off by half its size.
    image->GetGameObject()->GetComponent<RectTransform>()->pivot = {0.0f, 0.0f};
    int clicks = 0;
    image->GetGameObject()->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });

    const auto [x, y, width, height] = ScreenRect("Canvas/Panel/Button");
    // Scale factor 2 on a parent scaled by one half: one pixel per unit.
    EXPECT_FLOAT_EQ(width, 100.0f);
    // The 60 units high image is scaled by 2 and then by 0.5, so it is 60 pixels high.
    EXPECT_FLOAT_EQ(height, 60.0f);
    // A press and a release at the same point make one click.
    auto tap = [](glm::vec2 at) {
        UIInput::PointerDown(0, at);
        UIInput::PointerUp(0, at);
    };
    // Two opposite corners, one pixel in, and the centre. A rectangle that is shifted or too large
    // puts at least one corner point off the button.
    const glm::vec2 inside[] = {
        {x + 1, y + 1}, {x + width - 1, y + height - 1}, {x + width / 2, y + height / 2}};
    for (glm::vec2 at : inside) {
        const int before = clicks;
        tap(at);
        EXPECT_EQ(clicks, before + 1) << at.x << ", " << at.y;
    }
    // One point beyond each side, halfway along it, so a single wrong edge is caught on its own.
    const glm::vec2 outside[] = {{x - 1, y + height / 2},
                                 {x + width + 1, y + height / 2},
                                 {x + width / 2, y - 1},
                                 {x + width / 2, y + height + 1}};
    for (glm::vec2 at : outside) {
        tap(at);
        // Null rather than another object: neither the panel nor the canvas behind the button
        // takes the pointer.
        EXPECT_EQ(UIInput::Raycast(at), nullptr) << at.x << ", " << at.y;
    }
    // The three taps inside counted, and the four outside added nothing.
    EXPECT_EQ(clicks, 3);
    // The canvas itself covers the screen.
    const std::array<float, 4> screen{0.0f, 0.0f, 1600.0f, 1200.0f};
    EXPECT_EQ(ScreenRect("Canvas"), screen);
}

// Two kinds of absence are kept apart: a UI object whose canvas stands in the world has the key
// with null, while an object that is not UI lacks the key.
TEST_F(DumpScreenRects, WorldSpaceCanvasesHaveNoScreenRectAndSceneObjectsNone) {
    GameObject* board = GameObject::Create("Board");
    board->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    Rect(board, "Sign", {10, 10});
    GameObject::Create("Lamp");
    const json dump = json::parse(SceneDumpText());
    EXPECT_TRUE(FindObject(dump, "Board/Sign")->at("screenRect").is_null());
    EXPECT_FALSE(FindObject(dump, "Lamp")->contains("screenRect"));
}
