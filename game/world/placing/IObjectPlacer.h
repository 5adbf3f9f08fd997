#pragma once
/// Components of a placeable object that want to know when the placing tool lifts it and puts it
/// down again.

namespace game {

class IObjectPlacer {
public:
    virtual ~IObjectPlacer() = default;
    /// The object has just been lifted by the tool.
    virtual void OnPickup() = 0;
    /// The object has just been put down.
    virtual void OnPlace() = 0;
};

}  // namespace game
