/*
 * Checks that ComponentAs agrees with dynamic_cast for engine components and for a widget class
 * derived on the game side, and that the canvas walk finds such a widget. A table pairs functions
 * that make a component with the expected answers; everything is made first and then queried in
 * mixed order over several rounds. The drawing test goes through CollectDrawItems instead of
 * calling the cast itself.
 */
#include "SceneTestSupport.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace engine::test;

namespace {

// A game-side widget class the engine's walks have never seen.
class BadgeImage : public Image {};

// Boots an empty scene first, so the tests can create objects straight away.
class ComponentCasting : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
    }
};

// One row: how to make the component, and which casts must succeed on it. Flags follow
// inheritance, so several can hold at once: a BadgeImage is also an Image and a Graphic, and a
// LineRenderer is also a Renderer.
struct CastCase {
    const char* name;
    Component* (*make)(GameObject&);
    bool isGraphic, isImage, isText, isRenderer, isLine;
};

// The makers return the base pointer, so the test has to find the real class at run time. Their
// common signature lets the table hold them as plain function pointers.
Component* MakeImage(GameObject& o) { return o.AddComponent<Image>(); }
Component* MakeBadge(GameObject& o) { return o.AddComponent<BadgeImage>(); }
Component* MakeText(GameObject& o) { return o.AddComponent<Text>(); }
Component* MakeRawImage(GameObject& o) { return o.AddComponent<RawImage>(); }
Component* MakeGroup(GameObject& o) { return o.AddComponent<CanvasGroup>(); }
Component* MakeLine(GameObject& o) { return o.AddComponent<LineRenderer>(); }
Component* MakeMeshRenderer(GameObject& o) { return o.AddComponent<MeshRenderer>(); }

}  // namespace

TEST_F(ComponentCasting, AnswersAsDynamicCastDoesWhateverOrderTheClassesComeIn) {
    const CastCase cases[] = {
        {"Image", MakeImage, true, true, false, false, false},
        {"BadgeImage", MakeBadge, true, true, false, false, false},
        {"Text", MakeText, true, false, true, false, false},
        {"RawImage", MakeRawImage, true, false, false, false, false},
        {"CanvasGroup", MakeGroup, false, false, false, false, false},
        {"LineRenderer", MakeLine, false, false, false, true, true},
        {"MeshRenderer", MakeMeshRenderer, false, false, false, true, false},
    };
    // Holds pointers into the cases array, which must therefore outlive this vector.
    std::vector<std::pair<const CastCase*, Component*>> made;
    for (const CastCase& c : cases)
        made.emplace_back(&c, c.make(*GameObject::Create(c.name)));
    // Asked three times over in alternating classes, so that remembered answers are read back
    // for classes other than the one asked last.
    for (int round = 0; round < 3; ++round)
        for (const auto& [c, component] : made) {
            SCOPED_TRACE(c->name);
            EXPECT_EQ(ComponentAs<Graphic>(component) != nullptr, c->isGraphic);
            EXPECT_EQ(ComponentAs<Image>(component) != nullptr, c->isImage);
            EXPECT_EQ(ComponentAs<Text>(component) != nullptr, c->isText);
            EXPECT_EQ(ComponentAs<Renderer>(component) != nullptr, c->isRenderer);
            EXPECT_EQ(ComponentAs<LineRenderer>(component) != nullptr, c->isLine);
            // The same address as the cast gives, and null exactly where the cast gives null.
            EXPECT_EQ(ComponentAs<Graphic>(component), dynamic_cast<Graphic*>(component));
            EXPECT_EQ(ComponentAs<Renderer>(component), dynamic_cast<Renderer*>(component));
        }
    // Null in gives null out, as with dynamic_cast.
    EXPECT_EQ(ComponentAs<Graphic>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentCasting, AGameWidgetClassIsDrawnByTheCanvasWalk) {
    GameObject* root = GameObject::Create("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    GameObject* badge = GameObject::Create("Badge");
    badge->GetTransform()->SetParent(root->GetTransform(), false);
    badge->AddComponent<RectTransform>()->sizeDelta = {10.0f, 10.0f};
    badge->AddComponent<BadgeImage>();
    GameObject* group = GameObject::Create("Group");
    group->GetTransform()->SetParent(root->GetTransform(), false);
    // A group with alpha 0 hides the Image on its own object, so that Image must not add a second
    // draw item.
    group->AddComponent<CanvasGroup>()->alpha = 0.0f;
    group->AddComponent<Image>();
    const std::vector<UIDrawItem> items = canvas->CollectDrawItems();
    // The badge alone is left; its class is known to the walk only through its base Image.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic->GetGameObject(), badge);
}
