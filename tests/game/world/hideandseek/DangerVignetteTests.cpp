// The danger vignette on the in-game screen: its colour by the monster's distance, channel by
// channel, the danger pair only while a monster is after the player, and bad distances.
#include "HideAndSeekTestSupport.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/world/hideandseek/DangerVignette.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Checks the vignette's colour by putting actors straight into the ECS world, running a frame and
// reading the image's colour back. The fixture writes an in-game screen whose distances come from
// its Near and Far members and whose four colours repeat the constants below, so the two must be
// changed together. OpenIngame comes first, then the spawn helpers, then Frame, since the colour
// is read as the last frame left it. A derived fixture repeats this with distances that are out of
// order.
constexpr Color kDangerNear{1.0f, 0.0f, 0.2f, 0.8f};
constexpr Color kDangerFar{0.0f, 1.0f, 0.6f, 0.0f};
// In both pairs every channel differs between near and far, and the pairs differ from each other
// in every channel too, so a mixed-up channel or pair cannot pass by chance.
constexpr Color kCalmNear{0.2f, 0.4f, 1.0f, 0.6f};
constexpr Color kCalmFar{0.6f, 0.0f, 0.0f, 0.2f};

class Vignette : public HideAndSeekRound {
protected:
    void SetUp() override {
        HideAndSeekRound::SetUp();
        // Near and Far are turned into text here, so a derived fixture has to set them before this
        // SetUp runs.
        Write("Ingame.json", R"({"name": "Ingame", "components": [{"$type": "UI_HS_Ingame",
            "DangerVignette": {"$obj": "vignette", "$comp": "DangerVignette"}}],
          "children": [{"id": "vignette", "name": "Vignette", "components": [{"$type": "Image"},
            {"$type": "DangerVignette", "_vignette": {"$obj": "vignette", "$comp": "Image"},
             "_nearMonsterDistance": )" + std::to_string(Near) + R"(, "_farMonsterDistance": )" +
                                 std::to_string(Far) + R"(,
             "_hasDangerNearMonsterColor": {"r": 1, "g": 0, "b": 0.2, "a": 0.8},
             "_hasDangerFarMonsterColor": {"r": 0, "g": 1, "b": 0.6, "a": 0},
             "_notDangerNearMonsterColor": {"r": 0.2, "g": 0.4, "b": 1, "a": 0.6},
             "_notDangerFarMonsterColor": {"r": 0.6, "g": 0, "b": 0, "a": 0.2}}]}]})");
    }

    // Boots the selection (no player or monster of the round yet) and opens the in-game screen.
    UI_HS_Ingame* OpenIngame() {
        if (!BootRound()) return nullptr;
        UI_HS_Ingame* ingame = UIMain::Instance()->Get<UI_HS_Ingame>();
        if (ingame) ingame->Show();
        return ingame;
    }
    // The bare entity has an object and a position but no role, which also makes it usable as a
    // hunt target that is not a player.
    int Spawn(glm::vec3 position) {
        GameObject* object = GameObject::Create("Actor");
        object->GetTransform()->SetPosition(position);
        const int entity = World().NewEntity();
        World().GetPool<GameObjectComponent>().Add(entity).Value = object;
        return entity;
    }
    int SpawnPlayer(glm::vec3 position) {
        const int entity = Spawn(position);
        World().GetPool<ControlledByPlayer>().Add(entity);
        return entity;
    }
    int SpawnMonster(glm::vec3 position, int target) {
        const int entity = Spawn(position);
        World().GetPool<HideAndSeekMonsterTag>().Add(entity);
        // Entity 0 is accepted as a target and only a negative value means no hunt. The target is
        // stored packed with its world rather than as a bare id, and the component stays when the
        // target is deleted.
        if (target >= 0) World().GetPool<AttackTarget>().Add(entity).PackedEntity = World().PackEntityWithWorld(target);
        return entity;
    }
    GameObject* ObjectOf(int entity) { return World().GetPool<GameObjectComponent>().Get(entity).Value.Get(); }
    Color Shown(UI_HS_Ingame* ingame) { return ingame->DangerVignette->_vignette->color; }

    float Near = 5.0f;
    float Far = 25.0f;
};

// Share is (Distance - Near) / (Far - Near), held between 0 and 1: with 5 and 25, a distance of 10
// gives 5 / 20 = 0.25.
struct DistanceCase {
    float Distance;
    float Share;  // of the way from the near colour to the far one
};

// The distance only labels a failure. The expected value is a + (b - a) * t, so danger red at t =
// 0.25 is 1 + (0 - 1) * 0.25 = 0.75.
void ExpectBlend(const Color& shown, const Color& a, const Color& b, float t, float distance) {
    // One row per channel, so a swapped or forgotten channel names itself.
    const float channels[4][3] = {{shown.r, a.r, b.r}, {shown.g, a.g, b.g}, {shown.b, a.b, b.b}, {shown.a, a.a, b.a}};
    const char* names = "rgba";
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(channels[c][0], channels[c][1] + (channels[c][2] - channels[c][1]) * t, 1e-5f)
            << "channel " << names[c] << " at " << distance << " m";
}

}  // namespace

TEST_F(Vignette, TheColourBlendsFromNearToFarByTheMonstersDistanceInBothPairs) {
    UI_HS_Ingame* ingame = OpenIngame();
    ASSERT_NE(ingame, nullptr);
    const int player = SpawnPlayer({0, 0, 0});
    const int hunting = SpawnMonster({0, 0, 0}, player);
    const int other = Spawn({50, 0, 0});
    for (bool danger : {true, false}) {
        // The monster keeps hunting in both passes and only its target changes, so the calm
        // colours must come from who is hunted, not from the lack of a hunt.
        World().GetPool<AttackTarget>().Get(hunting).PackedEntity = World().PackEntityWithWorld(danger ? player : other);
        // 3 and 40 lie outside the range and must give the same colours as its ends, 5 and 25.
        for (const DistanceCase& c : {DistanceCase{0.0f, 0.0f}, DistanceCase{3.0f, 0.0f}, DistanceCase{5.0f, 0.0f},
                                      DistanceCase{10.0f, 0.25f}, DistanceCase{15.0f, 0.5f},
                                      DistanceCase{25.0f, 1.0f}, DistanceCase{40.0f, 1.0f}}) {
            ObjectOf(hunting)->GetTransform()->SetPosition({0, 0, c.Distance});
            Frame();
            ExpectBlend(Shown(ingame), danger ? kDangerNear : kCalmNear, danger ? kDangerFar : kCalmFar, c.Share,
                        c.Distance);
        }
    }
}

TEST_F(Vignette, TheNearestMonsterSetsTheDistanceAndAnyHunterSetsTheDanger) {
    UI_HS_Ingame* ingame = OpenIngame();
    ASSERT_NE(ingame, nullptr);
    const int player = SpawnPlayer({0, 0, 0});
    SpawnMonster({0, 0, 40}, player);  // far away, but after the player
    SpawnMonster({10, 0, 0}, -1);      // nearer, after nobody
    Frame();
    // The distance is that of the idle monster, 10, which gives 0.25. Measured to the hunter at
    // 40, the share would be 1.
    ExpectBlend(Shown(ingame), kDangerNear, kDangerFar, 0.25f, 10.0f);
}

TEST_F(Vignette, WithoutAPlayerThereIsNoDangerAndTheLargestDistance) {
    UI_HS_Ingame* ingame = OpenIngame();
    ASSERT_NE(ingame, nullptr);
    const int target = Spawn({0, 0, 0});
    World().GetPool<ControlledByPlayer>().Add(target);
    SpawnMonster({0, 0, 1}, target);
    World().GetPool<ControlledByPlayer>().Del(target);  // no player any more, the hunt names a non-player
    Frame();
    // The monster is 1 m from its target, yet the largest distance applies and gives the full far
    // colour of the calm pair.
    ExpectBlend(Shown(ingame), kCalmNear, kCalmFar, 1.0f, std::numeric_limits<float>::max());
}

TEST_F(Vignette, AHuntOfAGonePlayerIsNoDanger) {
    UI_HS_Ingame* ingame = OpenIngame();
    ASSERT_NE(ingame, nullptr);
    // This second player stays alive, so a distance of 15 is still measured and gives (15 - 5) /
    // 20 = 0.5; only the danger goes.
    SpawnPlayer({0, 0, 0});
    const int gone = SpawnPlayer({0, 0, 0});
    const int monster = SpawnMonster({0, 0, 15}, gone);
    World().DelEntity(gone);
    // Without the leftover component the monster would simply have no hunt, and the case would not
    // be tested.
    ASSERT_TRUE(World().GetPool<AttackTarget>().Has(monster));
    Frame();
    ExpectBlend(Shown(ingame), kCalmNear, kCalmFar, 0.5f, 15.0f);
}

TEST_F(Vignette, AClosedInGameScreenStaysClosed) {
    UI_HS_Ingame* ingame = OpenIngame();
    ASSERT_NE(ingame, nullptr);
    const int player = SpawnPlayer({0, 0, 0});
    SpawnMonster({0, 0, 1}, player);
    ingame->Hide();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_HS_Ingame>());
}

class BadVignette : public Vignette {
protected:
    void SetUp() override {
        // Equal distances make Far - Near zero, so no blend can be computed from them. Both are
        // set before the base SetUp writes them into the JSON.
        Near = 10.0f;
        Far = 10.0f;
        Vignette::SetUp();
    }
};

TEST_F(BadVignette, DistancesThatAreNotInOrderSwitchColoursAtTheNearDistanceWithOneErrorLine) {
    LogCapture log;
    UI_HS_Ingame* ingame = OpenIngame();
    ASSERT_NE(ingame, nullptr);
    const int player = SpawnPlayer({0, 0, 0});
    const int monster = SpawnMonster({0, 0, 0}, player);
    for (const DistanceCase& c : {DistanceCase{9.0f, 0.0f}, DistanceCase{10.0f, 0.0f}, DistanceCase{10.5f, 1.0f}}) {
        ObjectOf(monster)->GetTransform()->SetPosition({0, 0, c.Distance});
        Frame();
        ExpectBlend(Shown(ingame), kDangerNear, kDangerFar, c.Share, c.Distance);
    }
    int lines = 0;
    // The capture starts before the screen opens and spans all three frames, so a count of 1 rules
    // out an error line per frame.
    for (const std::string& text : log.Texts(LogLevel::Error))
        if (text.find("_nearMonsterDistance") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}
