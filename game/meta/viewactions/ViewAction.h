#pragma once
/// The reactions a view-action holder plays: show an object, hide it, or pulse its scale. The
/// data is authored; the action is made from it when the holder starts.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/meta/viewactions/ScaleUpData.h"

#include <glm/vec3.hpp>

#include <memory>

namespace game::ViewActions {

class ViewAction {
public:
    virtual ~ViewAction() = default;
    virtual void Play() = 0;
};

class ViewActionData {
public:
    virtual ~ViewActionData() = default;
    /// A new action playing this data.
    virtual std::unique_ptr<ViewAction> Create() = 0;
};

/// Activates TargetObject.
class ShowObject : public ViewActionData {
public:
    engine::ObjRef<engine::GameObject> TargetObject;

    std::unique_ptr<ViewAction> Create() override;

    template <class V>
    void Visit(V& v) {
        v("TargetObject", TargetObject);
    }
};

/// Deactivates TargetObject.
class HideObject : public ViewActionData {
public:
    engine::ObjRef<engine::GameObject> TargetObject;

    std::unique_ptr<ViewAction> Create() override;

    template <class V>
    void Visit(V& v) {
        v("TargetObject", TargetObject);
    }
};

/// Tweens TargetObject's local scale from where it was when the action was made to To and back.
class ScaleUp : public ViewActionData {
public:
    engine::ObjRef<engine::GameObject> TargetObject;
    bool IsCustom = false;
    ScaleUpData _customData;
    ScaleUpDataType _type;

    std::unique_ptr<ViewAction> Create() override;
    /// The custom data when IsCustom, else the settings' row of _type (or their default);
    /// resolved on the first call and kept.
    const ScaleUpData& Data();

    template <class V>
    void Visit(V& v) {
        v("TargetObject", TargetObject);
        v("IsCustom", IsCustom);
        v("_customData", _customData);
        v("_type", _type);
    }

private:
    ScaleUpData _data;
    bool _isResolved = false;
};

class ShowObjectAction : public ViewAction {
public:
    explicit ShowObjectAction(ShowObject& data) : _data(data) {}
    void Play() override;

private:
    ShowObject& _data;
};

class HideObjectAction : public ViewAction {
public:
    explicit HideObjectAction(HideObject& data) : _data(data) {}
    void Play() override;

private:
    HideObject& _data;
};

/// A pulse that always starts from, and (unless it loops) ends at, the start scale.
class ScaleUpAction : public ViewAction {
public:
    explicit ScaleUpAction(ScaleUp& data);
    void Play() override;

private:
    /// Stops the object's tweens and puts the start scale back.
    void Clear();

    ScaleUp& _data;
    engine::ObjRef<engine::Transform> _transform;
    glm::vec3 _startScale{1.0f};
};

}  // namespace game::ViewActions
