#pragma once
/// Scenes read from content: the scene "Lobby" is Scenes/Lobby.json, {"objects": [...]} (see
/// content/README.md). Content::InstallScenes adds one to the SceneManager.
#include "engine/scene/SceneSource.h"

namespace engine {

class ContentSceneSource final : public ISceneSource {
public:
    /// True when the scene's file exists under the content root.
    bool Has(std::string_view name) const override;
    /// Builds every object of the file, reads every component's fields (references resolve
    /// across the whole file), then attaches the roots to `into` in file order. False, with one
    /// error line, when the file is missing, malformed or not a scene; bad parts of a readable
    /// file are one error line each and are left out.
    bool Build(std::string_view name, Scene& into) override;
};

}  // namespace engine
