#pragma once
/// Where scenes come from. The SceneManager asks its sources, in registration order, for a scene
/// by name; content (JSON) and tests (code) each provide one.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Scene;

class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual bool Has(std::string_view name) const = 0;
    /// Creates the scene's objects into `into` (GameObject::Create(name, &into), templates'
    /// ActivateInto(&into)). Nothing wakes while it runs; every object wakes in hierarchy order
    /// after it returns. False means the scene could not be built at all (the source logs why);
    /// the scene is then left empty.
    virtual bool Build(std::string_view name, Scene& into) = 0;
};

/// Scenes built by code: a name and a function that fills the scene.
class CodeSceneSource : public ISceneSource {
public:
    using Builder = std::function<void(Scene&)>;
    void Add(std::string name, Builder build) { _scenes[std::move(name)] = std::move(build); }
    bool Has(std::string_view name) const override { return _scenes.find(name) != _scenes.end(); }
    bool Build(std::string_view name, Scene& into) override {
        auto it = _scenes.find(name);
        if (it == _scenes.end()) return false;
        if (it->second) it->second(into);
        return true;
    }

private:
    std::map<std::string, Builder, std::less<>> _scenes;
};

}  // namespace engine
