// Damage zones: one rhythm per zone (1 every 0.5 s by default) for every body inside with Health,
// each zone on its own, and nothing for bodies that left, have no Health or are gone.
#include "HazardTestSupport.h"
#include "game/world/hazards/DamageZoneSystem.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class DamageZones : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Systems->Add<DamageZoneSystem>();
        Systems->Init();
    }
    // A 4 m zone volume on a child of the zone's object, centred at `at`.
    DamageZone* Zone(glm::vec3 at, bool marked = true) {
        GameObject* object = GameObject::Create("Zone");
        object->GetTransform()->SetPosition(at);
        GameObject* volume = GameObject::Create("Volume");
        volume->GetTransform()->SetParent(object->GetTransform(), false);
        AddTrigger(volume, glm::vec3(4.0f));
        if (marked) volume->AddComponent<DamageZoneTrigger>();
        auto* zone = object->AddComponent<DamageZone>();
        Collect(object);
        return zone;
    }
    // Frames over `seconds`; the requests made, grouped by their target.
    std::map<int, std::vector<Request>> RunFor(float seconds) {
        std::map<int, std::vector<Request>> byTarget;
        const int frames = static_cast<int>(seconds * 64.0f);
        for (int i = 0; i < frames; ++i)
            for (const Request& r : RunFrame()) byTarget[r.To].push_back(r);
        return byTarget;
    }
};

}  // namespace

TEST_F(DamageZones, EachZoneHurtsEveryBodyInsideOnItsRhythm) {
    struct Case {
        const char* Name;
        int Zones;      // overlapping zones around the body
        bool Marked;    // the volume carries DamageZoneTrigger
        bool Health;
        size_t Requests;  // in 2 s
    };
    const Case cases[] = {
        {"one zone", 1, true, true, 4},
        {"two zones", 2, true, true, 8},
        {"no Health", 1, true, false, 0},
        {"an unmarked volume", 1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<DamageZone*> zones;
        for (int z = 0; z < c.Zones; ++z) zones.push_back(Zone({0.5f * static_cast<float>(z), 0.0f, 0.0f}, c.Marked));
        GameObject* body = Box("Dummy", glm::vec3(0.0f));
        if (c.Health) body->AddComponent<Health>();
        CollisionCollector* collector = Collect(body);
        const auto byTarget = RunFor(2.0f);
        const auto it = byTarget.find(collector->EcsEntity());
        const size_t got = it == byTarget.end() ? 0 : it->second.size();
        EXPECT_EQ(got, c.Requests);
        EXPECT_EQ(byTarget.size(), c.Requests ? 1u : 0u) << "only the body is hurt";
        if (it != byTarget.end())
            for (const Request& r : it->second) {
                EXPECT_EQ(r.Value, 1.0f);
                EXPECT_EQ(r.Reason, DamageReason::DamageZone);
            }
        Remove(body);
        for (DamageZone* zone : zones) Remove(zone->GetGameObject());
    }
}

TEST_F(DamageZones, ABodyThatLeftOrIsGoneIsHurtNoMore) {
    DamageZone* zone = Zone(glm::vec3(0.0f));
    GameObject* leaver = Box("Leaver", glm::vec3(0.0f));
    leaver->AddComponent<Health>();
    CollisionCollector* leaving = Collect(leaver);
    GameObject* doomed = Box("Doomed", {0.0f, 0.0f, 1.5f});
    doomed->AddComponent<Health>();
    Collect(doomed);
    EXPECT_EQ(RunFor(0.5f).size(), 2u) << "both were hurt once";
    leaving->RB()->SetPosition({20.0f, 0.0f, 0.0f});
    Object::Destroy(doomed);
    EXPECT_TRUE(RunFor(1.0f).empty());
    EXPECT_EQ(zone->InteractionCount(), 0) << "the exit and the destroyed body are both dropped";
}
