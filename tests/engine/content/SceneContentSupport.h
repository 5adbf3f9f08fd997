/*
 * Gives content tests a running engine, a scratch content root and a few components whose actions
 * can be read back as text. Components append lines to one shared log when they wake or are
 * called, so a test compares the whole log with an expected list and thereby checks order as well
 * as content. Each component lists its fields in a Visit template, which is how the registry
 * reads, writes and reports them by name. The fixture registers the types and empties the log
 * before it starts the loop, and tears the loop down before it clears the content cache.
 */
#pragma once
// Shared by the template, scene and instantiation tests: a few registered components that
// record their wake-up (with what their references point at), an engine loop and a content root.
#include "ContentTestSupport.h"

#include "engine/app/EngineLoop.h"
#include "engine/content/CallbackList.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

using Trace = std::vector<std::string>;
// Handed out by reference: components append to it, and tests clear it midway to leave earlier
// wake-ups out of a comparison.
Trace& Events();

inline std::string NameOf(const engine::GameObject* o) {
    return o ? o->Name() : "none";
}

struct Lamp : engine::Component {
    float Intensity = 1.0f;
    bool On = true;
    void SetOn(bool on) {
        On = on;
        Events().push_back(Name() + ".SetOn(" + (on ? "true" : "false") + ")");
    }
    void Awake() override { Events().push_back(Name() + ".Lamp.Awake"); }
    template <class V>
    void Visit(V& v) {
        v("Intensity", Intensity);
        v("On", On);
    }
};

struct Hatch : engine::Component {
    float Speed = 1.0f;
    engine::ObjRef<engine::GameObject> Frame;
    engine::ObjRef<engine::Transform> Hinge;
    engine::ObjRef<Lamp> Light;
    engine::ObjRef<Hatch> Partner;
    engine::ObjRef<engine::GameObject> Spawn;
    engine::AssetRef<WeaponConfig> Weapon;
    engine::CallbackList OnOpen;

    // Logs before invoking, so "Switch.Open" stands ahead of whatever the callbacks log
    // themselves.
    void Open() {
        Events().push_back(Name() + ".Open");
        OnOpen.Invoke();
    }
    // Writes down what the references point at during the wake-up itself, so a reference resolved
    // too late shows up as "none". The checks before each arrow keep an empty reference from being
    // followed.
    void Awake() override {
        Events().push_back(Name() + ".Hatch.Awake frame=" + NameOf(Frame.Get()) +
                           " hinge=" + NameOf(Hinge ? Hinge->GetGameObject() : nullptr) +
                           " light=" + NameOf(Light ? Light->GetGameObject() : nullptr));
    }
    template <class V>
    void Visit(V& v) {
        // The order of these calls is visible outside: tests expect the registry's field list and
        // the reference errors in this order, whatever order the JSON uses.
        v("Speed", Speed);
        v("Frame", Frame);
        v("Hinge", Hinge);
        v("Light", Light);
        v("Partner", Partner);
        v("Spawn", Spawn);
        v("Weapon", Weapon);
        v("OnOpen", OnOpen);
    }
};

struct SlidingHatch : Hatch {
    float Distance = 2.0f;
    template <class V>
    void Visit(V& v) {
        // Visits the inherited fields first; without this call Speed, Frame and the rest would be
        // neither read nor reported for a SlidingHatch.
        engine::VisitBase<Hatch>(v, *this);
        v("Distance", Distance);
    }
    bool Validate(std::string_view prefix) const override {
        // Written as "greater than zero passes", so 0, negative values and NaN all end in the
        // error.
        if (Distance > 0.0f) return true;
        engine::Log::Error("{}: Distance must be positive", prefix);
        return false;
    }
};

/// A configuration asset naming templates, the way weapon settings name their projectile.
struct SpawnConfig : engine::Asset {
    engine::ObjRef<engine::GameObject> Prefab;
    engine::ObjRef<Lamp> LampPrefab;
    template <class V>
    void Visit(V& v) {
        v("Prefab", Prefab);
        v("LampPrefab", LampPrefab);
    }
};

enum class Mood { Calm, Angry };
ENGINE_ENUM_NAMES(Mood, {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}});

/// A component with one field of every shape a copy must handle.
struct Loadout : engine::Component {
    struct Slot {
        std::string Item;
        int Count = 1;
        engine::ObjRef<Lamp> Light;
        template <class V>
        void Visit(V& v) {
            v("Item", Item);
            v("Count", Count);
            v("Light", Light);
        }
    };
    Mood Temper = Mood::Calm;
    Slot Main;
    std::vector<Slot> Spare;
    std::vector<engine::ObjRef<Lamp>> Lamps;
    std::map<std::string, int> Ammo;
    std::optional<glm::vec3> Aim;
    // A unique_ptr member deletes the implicit copy of Loadout, so a copy has to be made field by
    // field.
    std::unique_ptr<WeaponConfig> Weapon;
    std::vector<std::string> Notes;
    engine::AnimationCurve Recoil;
    template <class V>
    void Visit(V& v) {
        v("Temper", Temper);
        v("Main", Main);
        v("Spare", Spare);
        v("Lamps", Lamps);
        v("Ammo", Ammo);
        v("Aim", Aim);
        v("Weapon", Weapon);
        v("Notes", Notes);
        v("Recoil", Recoil);
    }
};

/// A component the registry does not know.
struct Unlisted : engine::Component {};

void RegisterSceneContentTestTypes();

/// An engine loop with exact 1/64 s frames over a scratch content root.
class SceneContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneContentTestTypes();
        Events().clear();
        Loop = std::make_unique<engine::EngineLoop>();
        // 1/64 is a power of two and exact in a float, so a frame equals one fixed step and
        // repeated frames add up without rounding drift.
        engine::Time::SetFixedDeltaTime(1.0f / 64);
    }
    void TearDown() override {
        Loop.reset();
        engine::Content::ClearCache();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Loop->RunFrame(1.0f / 64);
    }
    /// Boots an empty scene so that instantiated objects have somewhere to go.
    engine::Scene* BootEmpty() {
        auto source = std::make_shared<engine::CodeSceneSource>();
        source->Add("Empty", nullptr);
        engine::SceneManager::AddSource(source);
        Loop->Boot("Empty");
        return engine::SceneManager::GetActiveScene();
    }

    // Declared before Loop, so it is destroyed after it and the content root outlives the engine.
    TempContent Files;
    std::unique_ptr<engine::EngineLoop> Loop;
};

}  // namespace content_test
