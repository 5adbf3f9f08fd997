// The mesh-destruction kit: an object is broken at run time into the asked number of box
// fragments on the asked layer that fill its box, each with a collider and a body, the notice
// lists them, the source goes, and the fragments shrink away after their life.
#include "../physics/PhysicsTestSupport.h"
#include "engine/destruction/Breakable.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using namespace engine::test;

namespace {

class Breakables : public PhysicsTest {
protected:
    // Builds a crate of the given full edge lengths. The returned component belongs to the crate
    // and must not be used once a frame has removed a broken crate.
    Breakable* Crate(glm::vec3 size, int parts) {
        GameObject* crate = GameObject::Create("Crate");
        // The first test subtracts this same position to get offsets from the crate's centre, so
        // change both together.
        crate->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
        crate->AddComponent<BoxCollider>()->SetSize(size);
        crate->AddComponent<Rigidbody>()->SetMass(6.0f);
        Breakable* breakable = crate->AddComponent<Breakable>();
        breakable->fragmentCount = parts;
        breakable->fragmentLayer = 9;
        return breakable;
    }
};

}  // namespace

TEST_F(Breakables, DemolitionMakesTheAskedFragmentsThatFillTheObjectAndTheSourceGoes) {
    // One fragment is the undivided box, and 7 is prime, so it cannot come from an even grid
    // except as a single row.
    for (const int parts : {1, 7, 30}) {
        SCOPED_TRACE(parts);
        Breakable* breakable = Crate({2.0f, 1.0f, 3.0f}, parts);
        std::vector<Rigidbody*> noticed;
        // Copies the list, so the test can go on using it after the source object and its
        // component are gone.
        breakable->onDemolished = [&](const std::vector<Rigidbody*>& bodies) { noticed = bodies; };
        ASSERT_TRUE(breakable->Demolish());
        ASSERT_EQ(static_cast<int>(noticed.size()), parts);
        EXPECT_EQ(noticed, breakable->Fragments());

        float volume = 0.0f, mass = 0.0f;
        std::set<const GameObject*> objects;
        for (Rigidbody* body : noticed) {
            const GameObject* fragment = body->GetGameObject();
            // A set, so two bodies on the same object would show up as a size below the asked
            // count.
            objects.insert(fragment);
            EXPECT_EQ(fragment->Layer(), 9);
            const BoxCollider* box = fragment->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            const glm::vec3 s = box->Size();
            volume += s.x * s.y * s.z;
            mass += body->Mass();
            // Every fragment lies inside the crate's box.
            const glm::vec3 p = fragment->GetTransform()->Position() - glm::vec3(0, 5, 0);
            // Offset of the centre plus half the fragment's edge must stay within half the crate's
            // edge: 1, 0.5 and 1.5 for a 2 x 1 x 3 box. The tolerance absorbs rounding.
            EXPECT_LE(std::abs(p.x) + s.x / 2, 1.0f + 1e-4f);
            EXPECT_LE(std::abs(p.y) + s.y / 2, 0.5f + 1e-4f);
            EXPECT_LE(std::abs(p.z) + s.z / 2, 1.5f + 1e-4f);
            EXPECT_NE(fragment->GetComponent<MeshFilter>(), nullptr);
        }
        EXPECT_EQ(static_cast<int>(objects.size()), parts);
        // The volumes add up to 2 * 1 * 3 = 6. The mass is also 6, but from SetMass in Crate, so
        // the two checks are independent.
        EXPECT_NEAR(volume, 6.0f, 1e-3f);
        EXPECT_NEAR(mass, 6.0f, 1e-3f);
        // The source is gone only after a frame, which is why Fragments could still be read above.
        Frame();
        EXPECT_EQ(GameObject::Find("Crate"), nullptr);
        // Clears the scene for the next count; the bodies are still there, as one frame is far
        // less than their life.
        for (Rigidbody* body : noticed) Object::DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(Breakables, FragmentsKeepTheirSizeForTheirLifeThenShrinkAwayOverTheFadeTime) {
    Ground();
    Breakable* breakable = Crate({1.0f, 1.0f, 1.0f}, 4);
    ASSERT_TRUE(breakable->Demolish());
    // Turns false when the object is destroyed, where a raw pointer would dangle. It is taken
    // before the first frame, while the breakable still exists.
    const ObjRef<GameObject> fragment(breakable->Fragments().front()->GetGameObject());
    // At 1/64 s a frame, 31 frames stay just under a life of 0.5 s, so the shrinking has not
    // begun.
    Frame(31);  // 0.484 s
    EXPECT_EQ(fragment->GetTransform()->LocalScale(), glm::vec3(1.0f));
    Frame(17);  // 0.75 s: half-way through the fade
    EXPECT_NEAR(fragment->GetTransform()->LocalScale().x, 0.5f, 0.02f);
    Frame(15);  // 0.984 s
    ASSERT_TRUE(fragment);
    // 65 frames in all, or 1.016 s: past the 0.5 s of life and the 0.5 s of fading.
    Frame(2);
    EXPECT_FALSE(fragment);
}

TEST_F(Breakables, AnObjectWithoutSizeIsNotBrokenAndSaysSoOnce) {
    // Gets neither collider nor mesh, so there is nothing to take a size from.
    GameObject* ghost = GameObject::Create("Ghost");
    Breakable* breakable = ghost->AddComponent<Breakable>();
    LogCapture capture;
    EXPECT_FALSE(breakable->Demolish());
    EXPECT_FALSE(breakable->Demolish());
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(breakable->Fragments().empty());
    // A frame has to pass before the check, since a removal would only show after it.
    Frame();
    EXPECT_NE(GameObject::Find("Ghost"), nullptr);
}
