#pragma once
/// Surface behaviour of a collider: friction and bounciness, and how two touching materials
/// combine them (when the two ask for different rules, Maximum beats Multiply beats Minimum beats
/// Average).
namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    /// Bullet has one friction coefficient per contact; it takes the dynamic one.
    float DynamicFriction = 0.6f;
    float StaticFriction = 0.6f;
    /// 0: no bounce, 1: no energy lost. Only impacts faster than the world's bounce threshold bounce.
    float Bounciness = 0.0f;
    PhysicMaterialCombine FrictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine BounceCombine = PhysicMaterialCombine::Average;

    template <class V>
    void Visit(V& v) {
        v("dynamicFriction", DynamicFriction);
        v("staticFriction", StaticFriction);
        v("bounciness", Bounciness);
        v("frictionCombine", FrictionCombine);
        v("bounceCombine", BounceCombine);
    }
    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;

    /// The combined value of two materials' coefficients under their combine rules.
    static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
};

}  // namespace engine
