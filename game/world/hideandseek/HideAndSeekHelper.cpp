/*
 * Turns the results of a chapter's rooms into one answer; the asking itself adds missing chapter
 * and room states, so the call is not read-only.
 */
#include "game/world/hideandseek/HideAndSeekHelper.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"

namespace game {

bool HideAndSeekHelper::WasAllRoomsCompleted(const HideAndSeekChapterConfig& chapterConfig) {
    HideAndSeekChapterState& chapter =
        Facade::State().HideAndSeekState.GetOrCreateChapterState(chapterConfig.Id);
    for (const RoomData& room : chapterConfig.RoomDatas)
        if (!IsCompleted(chapter.GetOrCreateRoomState(room.Id))) return false;
    return true;
}

}  // namespace game
