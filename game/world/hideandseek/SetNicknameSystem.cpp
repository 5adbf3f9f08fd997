/*
 * Gives unnamed survivor labels a random nickname and tags them WasSetNickname, which drops them
 * from the filter that Run walks. A frame with no unnamed label ends before the list is shuffled.
 */
#include "game/world/hideandseek/SetNicknameSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"

#include <string>
#include <vector>

namespace game {

void SetNicknameSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _unnamed = &world.Filter<RefComponent<NicknameComponent>>().Exc<WasSetNickname>().End();
    _labels = &world.GetPool<RefComponent<NicknameComponent>>();
    _named = &world.GetPool<WasSetNickname>();
}

void SetNicknameSystem::Run(engine::EcsSystems&) {
    if (_unnamed->GetEntitiesCount() == 0) return;
    const HideAndSeekConfig* config = AssetsManager::Settings().HideAndSeekConfig.Get();
    // Without names the labels stay untagged, so they are tried again in later frames.
    if (!config || config->Nicknames.empty()) return;
    const std::vector<std::string> names = Helper::Shuffle(config->Nicknames).ToVector();
    size_t next = 0;
    // With 3 names and 5 labels, three are named now and two in the next frame from a new shuffle,
    // so names can repeat across frames but not within one unless the list itself does.
    for (int entity : *_unnamed) {
        if (next >= names.size()) break;
        NicknameComponent* label = _labels->Get(entity).Value.Get();
        engine::Text* text = label ? label->_text.Get() : nullptr;
        if (text) {
            text->SetText(names[next++]);
        } else {
            // Counted as named, so that the line is written once and not every frame.
            engine::Log::Error("SetNicknameSystem: the name label of '{}' has no Text; it stays unnamed",
                               label ? label->GetGameObject()->Name() : std::string("a destroyed object"));
        }
        _named->Add(entity);
    }
}

}  // namespace game
