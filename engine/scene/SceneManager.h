#pragma once
/// Loads, replaces and unloads scenes. Requests are carried out at the end of the frame (the last
/// step of the engine loop), in the order asked; requests made while they are carried out wait for
/// the next frame. Replacing (Single): every loaded scene's objects are destroyed (OnDisable,
/// OnDestroy) before any new object exists; then the new scene is built, all its objects wake in
/// hierarchy order, then SceneLoaded is invoked, and the starts come before the first update.
/// Additive: the new scene is built and woken beside the loaded ones; the active scene stays.
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    /// Invoked after a scene's objects woke, before their starts.
    static inline ListenerList<Scene*, LoadSceneMode> SceneLoaded;
    /// Invoked after a scene's objects were destroyed, just before it goes away.
    static inline ListenerList<Scene*> SceneUnloaded;

    /// Sources are asked in the order added.
    static void AddSource(std::shared_ptr<ISceneSource> source);
    static void ClearSources();
    static bool HasScene(std::string_view name);

    /// The build scene list; the first entry is the boot scene.
    static void SetBuildScenes(std::vector<std::string> names);
    static const std::vector<std::string>& BuildScenes();
    /// The first build scene, empty when the list is.
    static std::string BootScene();

    /// Asks for a load at the end of this frame. An unknown scene gets one error line naming it
    /// and changes nothing.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// As LoadScene; the operation is done once the scene is loaded (or refused: done, failed).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the end of this frame, destroying its objects. The last loaded
    /// scene cannot be unloaded (error line, failed operation).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    /// Where objects are created by default; null before the first load.
    static Scene* GetActiveScene();
    /// Only a loaded scene can be active; false otherwise.
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByHandle(int handle);
    /// Loaded scenes in load order.
    static Scene* GetSceneAt(int index);
    static int SceneCount();
    /// The kept objects' scene (created on first use).
    static Scene* KeptScene();

    // Driven by the engine loop.
    /// Loads a scene now (boot); same steps as an end-of-frame Single load. False if unknown.
    static bool LoadSceneNow(std::string_view name);
    /// Carries out the requests made so far.
    static void ProcessPendingLoads();
    /// Destroys every object (callbacks run), unloads every scene and forgets sources, listeners,
    /// requests and the build list: back to the state of a new process.
    static void Shutdown();

private:
    static void DoLoad(const std::string& name, LoadSceneMode mode,
                       const std::shared_ptr<AsyncOperation>& op);
    static void DoUnload(int handle, const std::shared_ptr<AsyncOperation>& op);
    static void UnloadObjects(Scene& scene);
    static void RemoveScene(Scene* scene);
};

}  // namespace engine
