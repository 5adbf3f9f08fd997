// The joystick aim assist: the stick points the aim along the ground from the aimer's origin, the
// marker snaps to the best aim target in range, presses freeze it, and the controller listens to
// its two sticks only while enabled.
#include "../../GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/kit/AimTarget.h"
#include "engine/kit/Aimer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Joystick.h"
#include "game/combat/kitweapons/AimController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;

namespace {

// Drives an AimController through its sticks' events and checks where the shared marker ends up.
// The fixture builds a figure with an aimer whose origin is the chest, two joysticks and the
// controller, all wired before the controller's object becomes active. A test then places targets
// relative to the chest, pushes a stick, which also runs a frame, and compares the marker with
// either a target's aim centre or the point 10 units along the aim. Expected positions are
// computed from the chest as it stands at the moment of the check.
class AimAssist : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
        GameObject* figure = GameObject::Create("Figure");
        figure->GetTransform()->SetPosition({3, 0, -2});
        Chest = GameObject::Create("Chest")->GetTransform();
        Chest->SetParent(figure->GetTransform(), false);
        // Puts the aim origin at (3, 1.5, -2) in the world, so a marker measured from world zero
        // or from the figure's feet would miss the expected points.
        Chest->SetLocalPosition({0, 1.5f, 0});
        Marker = GameObject::Create("Marker")->GetTransform();
        Aimer* aimer = figure->AddComponent<Aimer>();
        aimer->aimOrigin = Chest;
        aimer->aimDummy = Marker;
        Stick = GameObject::Create("AimStick")->AddComponent<Joystick>();
        Extra = GameObject::Create("AdditiveStick")->AddComponent<Joystick>();
        // Set up while inactive, so it is enabled with every part in place.
        GameObject* assist = GameObject::Create("AimAssist");
        assist->SetActive(false);
        Controller = assist->AddComponent<AimController>();
        Controller->_aimDummy = Marker;
        Controller->_joystick = Stick;
        Controller->_additiveJoystick = Extra;
        Controller->_character = figure->GetTransform();
        Controller->_aimer = aimer;
        assist->SetActive(true);
        Frame();
        // A known start after the set-up frame: the test that pushes a stick on a disabled
        // controller expects the marker still here.
        Marker->SetPosition({0, 0, 0});
    }
    // Read live from the chest, so it follows when a test moves the chest.
    glm::vec3 Origin() const { return Chest->Position(); }
    // A target `distance` away from the origin, `yaw` degrees right of +x and `pitch` up.
    AimTarget* TargetOffX(const char* name, float distance, float yaw, float pitch = 0.0f) {
        const float y = glm::radians(yaw), p = glm::radians(pitch);
        // Right of +x is -z, hence the minus sign: 8 units at yaw 5 gives an offset of about
        // (7.97, 0, -0.70), and 8 units at pitch 12 about (7.83, 1.66, 0).
        const glm::vec3 dir(std::cos(p) * std::cos(y), std::sin(p), -std::cos(p) * std::sin(y));
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(Origin() + distance * dir);
        return o->AddComponent<AimTarget>();
    }
    AimTarget* TargetAt(const char* name, glm::vec3 offset) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(Origin() + offset);
        return o->AddComponent<AimTarget>();
    }
    void Push(Joystick* stick, glm::vec2 axis) {
        // Calls the listeners directly, with no pointer input involved; the frame that follows
        // lets the controller act on the new axis.
        stick->OnAxisChanged.Invoke(axis);
        Frame();
    }
    static void ExpectAt(const Transform* t, glm::vec3 expected) {
        EXPECT_NEAR(glm::distance(t->Position(), expected), 0.0f, 1e-4f)
            << "at (" << t->Position().x << ", " << t->Position().y << ", " << t->Position().z << ")";
    }
    Transform* Chest = nullptr;
    Transform* Marker = nullptr;
    Joystick* Stick = nullptr;
    Joystick* Extra = nullptr;
    AimController* Controller = nullptr;
};

}  // namespace

TEST_F(AimAssist, StickFullyRightWithNoTargetPutsTheMarkerTenUnitsAlongWorldX) {
    Push(Stick, {1, 0});
    ExpectAt(Marker, Origin() + glm::vec3(10, 0, 0));
    Push(Extra, {0, -1});  // either stick steers; y runs along world z
    ExpectAt(Marker, Origin() + glm::vec3(0, 0, -10));
}

TEST_F(AimAssist, AShortStickAimsAlongTheCharactersForward) {
    Controller->_character->SetEulerAngles({0, 90, 0});
    Push(Stick, {0.005f, 0.0f});
    ExpectAt(Marker, Origin() + glm::vec3(10, 0, 0));
}

TEST_F(AimAssist, ATargetIsTakenOnlyWithinRangeAndBothAngles) {
    struct Case {
        const char* what;
        float distance, yaw, pitch;
        bool taken;
    };
    // Distance is taken at 9.99 and refused at 12, the horizontal angle taken at 9.9 and refused
    // at 15 on either side. The last row has no horizontal angle at all, so only its height can
    // rule it out.
    const Case cases[] = {
        {"8 units at 5 degrees", 8, 5, 0, true},
        {"10 units at 10 degrees", 9.99f, 9.9f, 0, true},
        {"12 units at 5 degrees", 12, 5, 0, false},
        {"8 units at 15 degrees", 8, 15, 0, false},
        {"8 units at -15 degrees", 8, -15, 0, false},
        {"8 units straight ahead but 12 degrees up", 8, 0, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimTarget* target = TargetOffX("Target", c.distance, c.yaw, c.pitch);
        Push(Stick, {0, 0});  // clears, so the next push moves the marker again
        Push(Stick, {1, 0});
        ExpectAt(Marker, c.taken ? target->AimCenter() : Origin() + glm::vec3(10, 0, 0));
        // A target left over would spoil later rows: the first one, at 8 units and 5 degrees,
        // would be picked in the row that expects none.
        GameObject::Destroy(target->GetGameObject());
        Frame();
    }
}

TEST_F(AimAssist, TheSmallestHorizontalAngleWinsAndTheEarlierOnATie) {
    TargetOffX("Wide", 6, 8);
    // Wins with 3 degrees against 8 and 4, although it is the farthest of the three and neither
    // the first nor the last created.
    AimTarget* close = TargetOffX("Close", 9, -3);
    TargetOffX("Late", 7, 4);
    Push(Stick, {1, 0});
    ExpectAt(Marker, close->AimCenter());

    GameObject::Destroy(close->GetGameObject());
    // Mirror images about the aim, at offsets exact in floats: a true tie.
    AimTarget* first = TargetAt("First", {4, 0, 0.25f});
    // Both lie about 3.6 degrees off the aim, which beats the 4 and 8 degrees of the targets still
    // standing but would lose to the destroyed one at 3.
    TargetAt("Second", {4, 0, -0.25f});
    Push(Stick, {0, 0});
    Push(Stick, {1, 0});
    ExpectAt(Marker, first->AimCenter());
}

TEST_F(AimAssist, APressOrReleaseFreezesTheMarkerUntilTheNextAxisChange) {
    for (const bool pressed : {true, false}) {
        SCOPED_TRACE(pressed ? "press" : "release");
        Push(Stick, {1, 0});
        const glm::vec3 held = Marker->Position();
        // The press arrives on the other stick than the one that steered, so either stick's press
        // must freeze the marker.
        Extra->OnPressed.Invoke(pressed);
        // A marker still following the aim would shift by these 4 units too.
        Chest->SetPosition(Chest->Position() + glm::vec3(0, 0, 4));  // the figure walks on
        Frame(3);
        ExpectAt(Marker, held);
        Push(Stick, {1, 0});
        // The origin now includes the move, so the marker has to catch up with the chest, not
        // return to the held point.
        ExpectAt(Marker, Origin() + glm::vec3(10, 0, 0));
    }
}

TEST_F(AimAssist, TheControllerListensToBothSticksOnlyWhileEnabled) {
    EXPECT_EQ(Stick->OnPressed.Count(), 1u);
    EXPECT_EQ(Stick->OnAxisChanged.Count(), 1u);
    EXPECT_EQ(Extra->OnPressed.Count(), 1u);
    EXPECT_EQ(Extra->OnAxisChanged.Count(), 1u);
    Controller->SetEnabled(false);
    for (Joystick* s : {Stick, Extra}) {
        EXPECT_EQ(s->OnPressed.Count(), 0u);
        EXPECT_EQ(s->OnAxisChanged.Count(), 0u);
    }
    Push(Stick, {1, 0});
    EXPECT_FALSE(Controller->_joystickDirection.has_value());
    ExpectAt(Marker, {0, 0, 0});
    Controller->SetEnabled(true);
    // Exactly one listener again: enabling must not add a second subscription.
    EXPECT_EQ(Stick->OnAxisChanged.Count(), 1u);
    Push(Stick, {1, 0});
    ExpectAt(Marker, Origin() + glm::vec3(10, 0, 0));
}

TEST_F(AimAssist, MissingPartsAreReportedOnceAndTheRestStillWorks) {
    // Capturing starts before the partial controller is enabled, so a warning given at that moment
    // is caught.
    LogCapture log;
    GameObject* lone = GameObject::Create("Lone");
    lone->SetActive(false);
    AimController* partial = lone->AddComponent<AimController>();
    partial->_joystick = Stick;
    partial->_aimDummy = Marker;
    lone->SetActive(true);  // no additive stick, no aimer
    Push(Stick, {1, 0});
    Frame(3);
    // The whole list is compared after four frames, so a warning repeated per frame, or a second
    // one for the absent aimer, would fail here.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"AimController on 'Lone': no additive joystick; it aims with what it has"});
    EXPECT_TRUE(partial->_joystickDirection.has_value());  // its one stick is heard
    // Both controllers hear this stick and share the marker, so the partial one must not pull it
    // away from this point.
    ExpectAt(Marker, Origin() + glm::vec3(10, 0, 0));      // the full controller still aims
}
