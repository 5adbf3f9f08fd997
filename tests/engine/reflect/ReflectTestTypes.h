/*
 * Each type lists its fields in a Visit template as pairs of name and reference, and the visitor
 * passed in decides what to do with them. A derived type with fields of its own calls VisitBase
 * first, so base fields lead both the field lists and the written JSON. The tests compare the
 * order of these calls and some of the default values, so a change to either must be carried over
 * to the expectations. Registration happens in one function, which names a base ahead of the types
 * derived from it.
 */
#pragma once
// Types shared by the reflection tests: one of every field kind, a small polymorphic
// hierarchy, and the GameSettings/Weapon shape of a configuration asset.
#include "engine/reflect/Reflect.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reflect_test {

enum class FireMode { Single, Burst, Auto };
ENGINE_ENUM_NAMES(FireMode,
                  {{FireMode::Single, "Single"}, {FireMode::Burst, "Burst"}, {FireMode::Auto, "Auto"}});

// The values neither start at zero nor run consecutively, so a value cannot pass for a list
// position: Rare is 5 but stands second.
enum class Rarity : std::uint8_t { Common = 1, Rare = 5, Epic = 10 };
ENGINE_ENUM_NAMES_WRITTEN(Rarity,
                          {{Rarity::Common, "Common"}, {Rarity::Rare, "Rare"}, {Rarity::Epic, "Epic"}});

// Has no name table, unlike the two enums above.
enum class Unnamed : std::int16_t { Zero, One, Two };

struct Stats {
    int Hp = 100;
    float Speed = 1.5f;
    template <class V>
    void Visit(V& v) {
        v("Hp", Hp);
        v("Speed", Speed);
    }
};

struct Condition {
    // Conditions are owned through std::unique_ptr<Condition>, so deleting a derived object needs
    // this to be virtual.
    virtual ~Condition() = default;
    virtual int Kind() const = 0;
    bool Negate = false;
    template <class V>
    void Visit(V& v) {
        v("Negate", Negate);
    }
};

// Declares no Visit, so the inherited one runs and Negate is the whole field list.
struct Condition_True : Condition {
    int Kind() const override { return 1; }
};

struct Condition_Count : Condition {
    int Kind() const override { return 2; }
    int Count = 1;
    std::string Tag = "any";
    template <class V>
    void Visit(V& v) {
        engine::VisitBase<Condition>(v, *this);
        v("Count", Count);
        v("Tag", Tag);
    }
};

struct Condition_AtLeast : Condition_Count {
    int Kind() const override { return 3; }
    float Margin = 0.5f;
    template <class V>
    void Visit(V& v) {
        // Visits the direct base only, which visits Condition in turn: Negate, Count, Tag, then
        // Margin. Visiting Condition here too would repeat Negate, and a repeated name makes
        // Fields() throw.
        engine::VisitBase<Condition_Count>(v, *this);
        v("Margin", Margin);
    }
};

struct Condition_Or : Condition {
    int Kind() const override { return 4; }
    // An element may itself be a Condition_Or, so conditions can nest.
    std::vector<std::shared_ptr<Condition>> Any;
    template <class V>
    void Visit(V& v) {
        engine::VisitBase<Condition>(v, *this);
        v("Any", Any);
    }
};

/// A registered type that is not part of the Condition family.
struct Gadget {
    virtual ~Gadget() = default;
    int Charge = 3;
    template <class V>
    void Visit(V& v) {
        v("Charge", Charge);
    }
};

struct Everything {
    bool Flag = false;
    std::int32_t I32 = -7;
    std::int64_t I64 = 0;
    std::uint32_t U32 = 7;
    std::uint64_t U64 = 0;
    float F = 0.25f;
    double D = 0.5;
    std::string S = "default";
    FireMode Mode = FireMode::Single;
    FireMode NamedMode = FireMode::Single;
    Rarity Rare = Rarity::Common;
    Rarity NumberedRare = Rarity::Common;
    Unnamed Plain = Unnamed::Zero;
    glm::vec2 V2{0.0f};
    glm::vec3 V3{0.0f};
    glm::vec4 V4{0.0f};
    // The constructor takes w first, which makes this the identity rotation.
    glm::quat Q{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color C;
    Stats Nested;
    std::vector<Stats> StatsList;
    std::vector<int> Numbers;
    std::vector<std::shared_ptr<Condition>> Conditions;
    std::unique_ptr<Condition> Main;
    std::map<std::string, int> Scores;
    std::map<int, Stats> ByLevel;
    std::optional<int> MaybeInt;
    std::optional<Stats> MaybeStats;

    template <class V>
    void Visit(V& v) {
        // The registry tests pick fields by position, counted from zero: Mode is 8, Nested 18,
        // Conditions 21, MaybeStats 26. A field inserted in the middle shifts the later ones and
        // changes the expected total of 27.
        v("Flag", Flag);
        v("I32", I32);
        v("I64", I64);
        v("U32", U32);
        v("U64", U64);
        v("F", F);
        v("D", D);
        v("S", S);
        v("Mode", Mode);
        v("NamedMode", NamedMode, engine::FieldOptions::EnumAsName);
        v("Rare", Rare);
        v("NumberedRare", NumberedRare, engine::FieldOptions::EnumAsNumber);
        v("Plain", Plain);
        v("V2", V2);
        v("V3", V3);
        v("V4", V4);
        v("Q", Q);
        v("C", C);
        v("Nested", Nested);
        v("StatsList", StatsList);
        v("Numbers", Numbers);
        v("Conditions", Conditions);
        v("Main", Main);
        v("Scores", Scores);
        v("ByLevel", ByLevel);
        v("MaybeInt", MaybeInt);
        v("MaybeStats", MaybeStats);
    }
};

struct Weapon {
    std::string Id;
    int AmmoCount = 30;
    float Spread = 0.1f;
    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("AmmoCount", AmmoCount);
        v("Spread", Spread);
    }
};

struct GameSettings {
    std::string Title = "Sandbox";
    int Version = 1;
    std::vector<Weapon> Weapons;
    template <class V>
    void Visit(V& v) {
        v("Title", Title);
        v("Version", Version);
        v("Weapons", Weapons);
    }
};

/// Registers the types above; safe to call from every test.
void RegisterReflectTestTypes();

}  // namespace reflect_test
