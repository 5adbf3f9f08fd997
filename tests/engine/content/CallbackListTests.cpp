/*
 * Takes lists of method calls written in JSON all the way to real C++ calls on small widget
 * classes, then checks both what ran and what was logged. The fixture registers types, methods and
 * codecs and fills a table of live objects; reading JSON fills a panel's call list, and invoking
 * that list looks each target up in the table at that moment. The widget methods append a line to
 * one shared list, so a test can compare the exact order of effects. Both the list and the table
 * are static, so the fixture resets them around each test.
 */
#include "engine/content/BasicCallbackList.h"
#include "engine/content/MethodTable.h"
#include "engine/content/detail/CallArgCodec.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace callback_test {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The virtual destructor makes the type polymorphic, so the real type of an object held as Widget&
// can be found at run time. The wrong-type test depends on this when it passes a Button through a
// Widget reference.
struct Widget {
    virtual ~Widget() = default;
    std::string Name;
    void Show() { Calls().push_back(Name + ".Show()"); }
    void SetVisible(bool on) { Calls().push_back(Name + ".SetVisible(" + (on ? "true" : "false") + ")"); }
    void SetCount(int n) { Calls().push_back(Name + ".SetCount(" + std::to_string(n) + ")"); }
    void SetScale(float s) { Calls().push_back(Name + ".SetScale(" + std::to_string(s) + ")"); }
    void SetLabel(const std::string& text) { Calls().push_back(Name + ".SetLabel(" + text + ")"); }
    void SetTitle(std::string_view text) { Calls().push_back(Name + ".SetTitle(" + std::string(text) + ")"); }
    // Accepts null and records it as "null", because an object argument whose id is no longer in
    // World() still reaches the method, as a null pointer.
    void Attach(Widget* other) {
        Calls().push_back(Name + ".Attach(" + (other ? other->Name : "null") + ")");
    }
    // Const and with a result, unlike the other methods, so registration and invocation are
    // exercised for that shape too.
    int Ping() const {
        Calls().push_back(Name + ".Ping()");
        return 1;
    }
};

struct Button : Widget {
    void Press() { Calls().push_back(Name + ".Press()"); }
    // Hides Widget::Show for buttons.
    void Show() { Calls().push_back(Name + ".Show(button)"); }
};

/// Stands in for the scene's object references: an id looked up in a table of live widgets at
/// call time, so a widget erased from the table is a gone target.
struct TestRef {
    std::string id;
};
ENGINE_CUSTOM_LEAF(TestRef);

std::map<std::string, Widget*>& World() {
    static std::map<std::string, Widget*> world;
    return world;
}

// An unknown id gives an empty target, which Invoke reports as "the target is gone". Entries are
// dereferenced without a check, so World() must hold no null pointers. The table stores Widget*,
// yet "b" must still reach Press, which only Button registers.
MethodTarget ResolveMethodTarget(const TestRef& ref) {
    auto it = World().find(ref.id);
    return it == World().end() ? MethodTarget{} : MethodTarget::Of(*it->second);
}

using CallbackList = BasicCallbackList<TestRef>;

struct Panel {
    CallbackList OnClick;
    template <class V>
    void Visit(V& v) {
        // The name given here is the JSON key and also the start of the field paths in error
        // lines, such as OnClick[0].arg.
        v("OnClick", OnClick);
    }
};

class CallbackListTest : public ::testing::Test {
protected:
    // Runs before each test while the registry lives as long as the process, so every registration
    // here has to tolerate being repeated.
    void SetUp() override {
        auto& registry = TypeRegistry::Instance();
        // Names of their own: the engine's UI types (Button, ...) share the registry in one process.
        registry.Register<Widget>("TestWidget");
        // Naming Widget as the base is what lets a lookup on a button find inherited methods such
        // as SetCount.
        registry.Register<Button, Widget>("TestButton");
        registry.Register<Panel>("TestPanel");
        ENGINE_METHOD(Widget, Show);
        ENGINE_METHOD(Widget, SetVisible);
        ENGINE_METHOD(Widget, SetCount);
        ENGINE_METHOD(Widget, SetScale);
        ENGINE_METHOD(Widget, SetLabel);
        ENGINE_METHOD(Widget, SetTitle);
        ENGINE_METHOD(Widget, Attach);
        ENGINE_METHOD(Widget, Ping);
        ENGINE_METHOD(Button, Press);
        // Shares its name with Widget's Show. On a button this one wins: the call on "b" records
        // "b.Show(button)", and listing a button's methods gives Show once.
        ENGINE_METHOD(Button, Show);
        RegisterCustomLeafCodec<TestRef>(
            "TestRef",
            [](const nlohmann::json& j, TestRef& ref, CustomLeafReader& reader) {
                // A value that is not an object also yields end(), so a bare string, a missing
                // "$obj" and an id that is not a string all end in the same error. The end() test
                // must come first, since the iterator is dereferenced after it.
                auto id = j.is_object() ? j.find("$obj") : j.end();
                if (id == j.end() || !id->is_string()) return reader.Error("expects {\"$obj\": id}");
                ref.id = id->get<std::string>();
            },
            [](const TestRef& ref, nlohmann::ordered_json& out, const WriteOptions&) {
                out = {{"$obj", ref.id}};
            });
        detail::RegisterCallArgCodec<TestRef>("CallArg");
        Calls().clear();
        a.Name = "a";
        b.Name = "b";
        // Holds raw pointers to the fixture's own members. TearDown empties the table so that the
        // static map does not keep pointers to a destroyed fixture.
        World() = {{"a", &a}, {"b", &b}};
    }
    void TearDown() override { World().clear(); }

    Widget a;
    Button b;
};

// Covers no argument, an explicit null, bool, int, float, both string parameter types and an
// object. The integer 2 is accepted for a float parameter and arrives as 2.000000.
TEST_F(CallbackListTest, InvokesInOrderWithEachKindOfArgument) {
    Panel panel;
    LogCapture capture;
    ASSERT_TRUE(ReadJson(R"({"OnClick": [
        {"target": {"$obj": "a"}, "method": "Show"},
        {"target": {"$obj": "b"}, "method": "Press", "arg": null},
        {"target": {"$obj": "a"}, "method": "SetVisible", "arg": true},
        {"target": {"$obj": "a"}, "method": "SetCount", "arg": -3},
        {"target": {"$obj": "a"}, "method": "SetScale", "arg": 2},
        {"target": {"$obj": "a"}, "method": "SetScale", "arg": 0.5},
        {"target": {"$obj": "b"}, "method": "SetLabel", "arg": "Play"},
        {"target": {"$obj": "b"}, "method": "SetTitle", "arg": "Menu"},
        {"target": {"$obj": "a"}, "method": "Attach", "arg": {"$obj": "b"}},
        {"target": {"$obj": "b"}, "method": "Ping"},
        {"target": {"$obj": "b"}, "method": "Show"}]})",
                         panel, "Menu.json"));
    EXPECT_TRUE(capture.Lines().empty());
    // Invoke returns how many calls ran, here all eleven entries.
    EXPECT_EQ(panel.OnClick.Invoke(), 11);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"a.Show()", "b.Press()", "a.SetVisible(true)", "a.SetCount(-3)",
                                        "a.SetScale(2.000000)", "a.SetScale(0.500000)", "b.SetLabel(Play)",
                                        "b.SetTitle(Menu)", "a.Attach(b)", "b.Ping()", "b.Show(button)"}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(CallbackListTest, ABadCallIsOneErrorAndTheOthersStillRun) {
    Panel panel;
    // Reading succeeds because each entry has a valid shape. Whether the method exists and the
    // argument fits is settled only by Invoke, which is why the log capture starts after the read.
    ASSERT_TRUE(ReadJson(R"({"OnClick": [
        {"target": {"$obj": "a"}, "method": "Shw"},
        {"target": {"$obj": "a"}, "method": "Press"},
        {"target": {"$obj": "gone"}, "method": "Show"},
        {"target": {"$obj": "a"}, "method": "SetCount", "arg": "three"},
        {"target": {"$obj": "a"}, "method": "SetCount", "arg": 2.5},
        {"target": {"$obj": "a"}, "method": "SetCount", "arg": 3000000000},
        {"target": {"$obj": "a"}, "method": "SetVisible"},
        {"target": {"$obj": "a"}, "method": "Show", "arg": 1},
        {"target": {"$obj": "a"}, "method": "Attach", "arg": {"$obj": "gone"}},
        {"target": {"$obj": "b"}, "method": "Press"}]})",
                         panel, "Menu.json"));
    LogCapture capture;
    // Eight of the ten entries are refused. The Attach call counts as run although its argument is
    // gone, since it receives null; a gone target, by contrast, stops the call. 2.5 is not
    // truncated to an int, and 3000000000 is refused because it exceeds the largest 32-bit int,
    // 2147483647.
    EXPECT_EQ(panel.OnClick.Invoke(), 2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Attach(null)", "b.Press()"}));
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{
            R"(call "Shw": TestWidget has no such method)", R"(call "Press": TestWidget has no such method)",
            R"(call "Show": the target is gone)", R"(call "SetCount" on TestWidget: takes int, given a string)",
            R"(call "SetCount" on TestWidget: takes int, given a float)",
            R"(call "SetCount" on TestWidget: takes int, given an int (3000000000))",
            R"(call "SetVisible" on TestWidget: takes bool, given nothing)",
            R"(call "Show" on TestWidget: takes no argument, given an int (1))"}));
}

TEST_F(CallbackListTest, AnObjectArgumentOfTheWrongTypeIsRefused) {
    struct Holder {
        virtual ~Holder() = default;
        void Take(Button* button) { Calls().push_back(button ? button->Name : "null"); }
    };
    TypeRegistry::Instance().Register<Holder>("Holder");
    ENGINE_METHOD(Holder, Take);
    Holder holder;
    LogCapture capture;
    EXPECT_TRUE(
        MethodTable::Invoke(MethodTarget::Of(holder), "Take", MethodArg::Object(MethodTarget::Of(b))));
    // The static type is Widget but the object is a Button, so the argument must be accepted: the
    // check goes by the object's real type.
    Widget& asWidget = b;
    EXPECT_TRUE(
        MethodTable::Invoke(MethodTarget::Of(holder), "Take", MethodArg::Object(MethodTarget::Of(asWidget))));
    // A plain Widget is not a Button, so passing it as Button* would give the method a pointer to
    // the wrong type. The last argument supplies the "Menu.json: " prefix of the error line.
    EXPECT_FALSE(MethodTable::Invoke(MethodTarget::Of(holder), "Take", MethodArg::Object(MethodTarget::Of(a)),
                                     "Menu.json"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b", "b"}));
    EXPECT_TRUE(capture.Has(LogLevel::Error,
                            R"(Menu.json: call "Take" on Holder: takes TestButton, given an object (TestWidget))"));
}

TEST_F(CallbackListTest, WritesCopiesAndReportsBadArguments) {
    Panel panel;
    const char* text =
        R"({"OnClick":[{"target":{"$obj":"a"},"method":"SetLabel","arg":"x"},)"
        R"({"target":{"$obj":"b"},"method":"Attach","arg":{"$obj":"a"}},{"target":{"$obj":"b"},"method":"Show","arg":null},)"
        R"({"target":{"$obj":"a"},"method":"SetCount","arg":4},{"target":{"$obj":"a"},"method":"SetScale","arg":0.25},)"
        R"({"target":{"$obj":"a"},"method":"SetVisible","arg":false}]})";
    ASSERT_TRUE(ReadJson(text, panel, "Menu.json"));
    // The output must match the input character for character, so the text is compact, keeps its
    // key order and spells out "arg":null for a call without an argument.
    EXPECT_EQ(WriteJson(panel), text);
    Panel copy;
    CopyFields(panel, copy);
    EXPECT_EQ(WriteJson(copy), text);

    LogCapture capture;
    Panel bad;
    ReadJson(
        R"({"OnClick":[{"target":{"$obj":"a"},"method":"Show","arg":[1]},{"target":"a","method":"Show"}]})",
        bad, "Menu.json");
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{
            R"(Menu.json: field "OnClick[0].arg" expects a bool, a number, a string, an object reference or null)",
            R"(Menu.json: field "OnClick[1].target" expects {"$obj": id})"}));
    // Both faulty entries stay in the list. The first has its unreadable argument left as None, so
    // later entries keep their positions.
    ASSERT_EQ(bad.OnClick.Size(), 2u);
    EXPECT_EQ(bad.OnClick.calls[0].arg.ArgKind, MethodArg::Kind::None);
}

TEST_F(CallbackListTest, MethodTableListsAndFindsThroughBases) {
    const TypeInfo& button = TypeRegistry::Instance().Get<Button>();
    const TypeInfo& widget = TypeRegistry::Instance().Get<Widget>();
    // Find sets this to the type that registered the method: Button for Press, but Widget for
    // SetCount even though the search starts at Button.
    const TypeInfo* declaring = nullptr;
    const MethodInfo* press = MethodTable::Find(button, "Press", &declaring);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(declaring, &button);
    const MethodInfo* count = MethodTable::Find(button, "SetCount", &declaring);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(declaring, &widget);
    EXPECT_EQ(count->Param, MethodArg::Kind::Int);
    EXPECT_EQ(MethodTable::Find(widget, "Press"), nullptr);
    std::vector<std::string> names;
    for (const MethodInfo* m : MethodTable::List(button)) names.push_back(m->Name);
    // Button's own methods come first in registration order, then Widget's, with the hidden
    // Widget::Show left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Press", "Show", "SetVisible", "SetCount", "SetScale",
                                               "SetLabel", "SetTitle", "Attach", "Ping"}));
    // Registering again is harmless; another function under a taken name is a programming error.
    ENGINE_METHOD(Widget, Show);
    // "Show" already stands for Widget::Show, so binding SetLabel to that name throws instead of
    // silently replacing the earlier function.
    EXPECT_THROW(RegisterMethod<&Widget::SetLabel>("Show"), std::logic_error);
}

}  // namespace callback_test
