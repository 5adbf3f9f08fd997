#pragma once
/// The saved hide-and-seek results: per chapter, per room, which side has won it. They unlock
/// the chapters.
#include "game/frame/save/AdvDictionary.h"

#include <string>

namespace game {

struct HideAndSeekRoomState {
    std::string Id;
    bool WasMonsterWin = false;
    bool WasSurvivorWin = false;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("WasMonsterWin", WasMonsterWin);
        v("WasSurvivorWin", WasSurvivorWin);
    }
    friend bool operator==(const HideAndSeekRoomState&, const HideAndSeekRoomState&) = default;
};

struct HideAndSeekChapterState {
    std::string Id;
    /// A rewarded ad has been watched to open the next chapter.
    bool UnlockNextChapterByAds = false;
    AdvDictionary<std::string, HideAndSeekRoomState> RoomStates;

    /// The room's state, made with its id and stored on first access.
    HideAndSeekRoomState& GetOrCreateRoomState(const std::string& id) {
        if (HideAndSeekRoomState* state = RoomStates.Find(id)) return *state;
        HideAndSeekRoomState& state = RoomStates.GetOrAdd(id);
        state.Id = id;
        return state;
    }

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("UnlockNextChapterByAds", UnlockNextChapterByAds);
        v("RoomStates", RoomStates);
    }
    friend bool operator==(const HideAndSeekChapterState&, const HideAndSeekChapterState&) = default;
};

struct HideAndSeekState {
    AdvDictionary<std::string, HideAndSeekChapterState> ChapterStates;

    /// The chapter's state, made with its id and stored on first access.
    HideAndSeekChapterState& GetOrCreateChapterState(const std::string& id) {
        if (HideAndSeekChapterState* state = ChapterStates.Find(id)) return *state;
        HideAndSeekChapterState& state = ChapterStates.GetOrAdd(id);
        state.Id = id;
        return state;
    }

    template <class V>
    void Visit(V& v) {
        v("ChapterStates", ChapterStates);
    }
    friend bool operator==(const HideAndSeekState&, const HideAndSeekState&) = default;
};

}  // namespace game
