#pragma once
/// A loaded scene: a name, a handle and its root objects in order. Owned by the SceneManager; a
/// Scene* stays valid until the scene is unloaded (keep the handle or name across loads).
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Unique per load for the life of the process; never 0.
    int Handle() const { return _handle; }
    /// Position in the build scene list, -1 when not in it.
    int BuildIndex() const { return _buildIndex; }
    /// True once its objects are built and woken, until it is unloaded.
    bool IsLoaded() const { return _loaded; }
    /// The kept objects' scene ("DontDestroyOnLoad"): never in the loaded list, never unloaded.
    bool IsKeptScene() const { return _kept; }

    size_t RootCount() const { return _roots.size(); }
    /// Roots in order; the list is a copy, safe to walk while objects come and go.
    std::vector<GameObject*> GetRootGameObjects() const { return _roots; }
    const std::vector<GameObject*>& Roots() const { return _roots; }

private:
    friend class SceneManager;
    friend class SceneRuntime;
    friend class Transform;
    Scene(std::string name, int handle, int buildIndex, bool kept)
        : _name(std::move(name)), _handle(handle), _buildIndex(buildIndex), _kept(kept) {}

    std::string _name;
    int _handle;
    int _buildIndex;
    bool _kept;
    bool _loaded = false;
    bool _live = false;  // objects may be active in hierarchy (false while building)
    std::vector<GameObject*> _roots;
};

}  // namespace engine
