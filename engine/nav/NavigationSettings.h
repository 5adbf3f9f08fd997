#pragma once
/// A scene's navigation: the agent size and the layers its navigation mesh is baked for, and the
/// baked mesh with the one crowd that moves the scene's NavAgents. The mesh is baked once the scene
/// has loaded, before its first update, from the scene's static geometry; the crowd steps once per
/// frame in the late updates, after the game's pipeline has made its requests.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NavAgent;
class NavCrowd;
class NavMesh;
class Scene;

class NavigationSettings : public Component {
public:
    NavigationSettings();
    ~NavigationSettings() override;

    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    /// The highest ledge an agent steps up.
    float StepHeight = 0.4f;
    /// Steepest walkable slope, degrees.
    float MaxSlope = 45.0f;
    /// Horizontal size of the baking grid's cells; their height is half of it.
    float CellSize = 0.2f;
    /// Names of the layers whose colliders are baked.
    std::vector<std::string> Layers{"Default", "Ground"};

    template <class V>
    void Visit(V& v) {
        v("AgentRadius", AgentRadius);
        v("AgentHeight", AgentHeight);
        v("StepHeight", StepHeight);
        v("MaxSlope", MaxSlope);
        v("CellSize", CellSize);
        v("Layers", Layers);
    }

    /// The settings of a loaded scene (the first of them), or null: that scene has no navigation.
    static NavigationSettings* Of(const Scene* scene);

    /// Bakes the mesh from the scene's geometry now, replacing any earlier one; the crowd's agents
    /// are seated again on the new mesh. Nothing to walk on gives no mesh and one warning.
    void Bake();
    /// Null until baked, and when the scene gave nothing to walk on.
    NavMesh* Mesh() const { return _mesh.get(); }
    /// Null while there is no mesh.
    NavCrowd* Crowd() const { return _crowd.get(); }

    /// The agents the crowd steps; NavAgent joins and leaves by itself.
    void AddAgent(NavAgent* agent);
    void RemoveAgent(NavAgent* agent);
    size_t AgentCount() const { return _agents.size(); }

    bool Validate(std::string_view prefix) const override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();
    void OnSceneLoaded(const Scene* scene);

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<ObjRef<NavAgent>> _agents;
    bool _baked = false;
    int _sceneHandle = 0;
    uint64_t _loadedToken = 0;
};

}  // namespace engine
