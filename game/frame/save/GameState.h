/*
 * Declares the tree that GameStateManager loads, holds and hands out. Loading builds a default
 * tree and reads the stored JSON over it, so the initializers here are also what a member falls
 * back to when its stored value does not fit. The root's Visit passes its nested records to the
 * visitor by name, and their own Visit methods name the fields inside. The defaulted comparisons
 * follow the same nesting, member by member.
 */
#pragma once
/// The persisted game state: one tree of plain records, read once from the preferences store
/// and written back by the auto-save. Field names are the save text's member names and their
/// order is the text's order, so both bind.
#include "game/frame/save/ContentsState.h"
#include "game/meta/inventory/InventoryState.h"
#include "game/world/hideandseek/HideAndSeekState.h"
#include "game/world/scenesave/SceneSaveManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The save version this build writes.
inline constexpr int32_t kCurrentSaveVersion = 1;

struct GeneralState {
    // A read replaces this with the stored number, so after loading it tells which version the
    // text had, not which one this build writes.
    int32_t CurrentSaveVersion = kCurrentSaveVersion;
    bool IsAdsDisabled = false;
    bool IsBannerAdsDisabled = false;
    bool IsInterstitialAdsDisabled = false;
    bool IsRewardedAdsDisabled = false;
    bool MusicOff = false;
    bool SoundsOff = false;
    bool RateUsCompleted = false;

    // One method serves reading and writing, so it takes the fields by reference and is not const.
    // A field added above but not here is never saved, although operator== still compares it.
    template <class V>
    void Visit(V& v) {
        v("CurrentSaveVersion", CurrentSaveVersion);
        v("IsAdsDisabled", IsAdsDisabled);
        v("IsBannerAdsDisabled", IsBannerAdsDisabled);
        v("IsInterstitialAdsDisabled", IsInterstitialAdsDisabled);
        v("IsRewardedAdsDisabled", IsRewardedAdsDisabled);
        v("MusicOff", MusicOff);
        v("SoundsOff", SoundsOff);
        v("RateUsCompleted", RateUsCompleted);
    }
    friend bool operator==(const GeneralState&, const GeneralState&) = default;
};

struct StatisticState {
    float TotalTimeInGameInSeconds = 0.0f;
    // Held in 64 bits because Unix seconds pass the int32_t maximum of 2147483647 in 2038.
    int64_t InstallDate = 0;  ///< Unix seconds; set on first read
    int32_t LaunchCount = 0;
    bool IsSendRet1 = false;
    int32_t InterstitialAdsCounter = 0;
    int64_t LastInterstitialShowTime = 0;  ///< Unix seconds
    double AdsInterstitialRevenue = 0.0;
    int32_t RewardedAdsCounter = 0;
    int64_t LastRewardedShowTime = 0;  ///< Unix seconds
    double AdsRewardedRevenue = 0.0;
    double AdsBannerRevenue = 0.0;
    int32_t RateUsReviewCount = 0;

    template <class V>
    void Visit(V& v) {
        v("TotalTimeInGameInSeconds", TotalTimeInGameInSeconds);
        v("InstallDate", InstallDate);
        v("LaunchCount", LaunchCount);
        v("IsSendRet1", IsSendRet1);
        v("InterstitialAdsCounter", InterstitialAdsCounter);
        v("LastInterstitialShowTime", LastInterstitialShowTime);
        v("AdsInterstitialRevenue", AdsInterstitialRevenue);
        v("RewardedAdsCounter", RewardedAdsCounter);
        v("LastRewardedShowTime", LastRewardedShowTime);
        v("AdsRewardedRevenue", AdsRewardedRevenue);
        v("AdsBannerRevenue", AdsBannerRevenue);
        v("RateUsReviewCount", RateUsReviewCount);
    }
    // The float and double members compare exactly, so the smallest rounding difference makes two
    // records unequal, and a NaN is unequal even to itself.
    friend bool operator==(const StatisticState&, const StatisticState&) = default;
};

struct ABTestState {
    // The start value lies outside the valid indexes, so a drawn 0 can be told from no draw. A
    // stored value that does not fit leaves -1, which counts as not drawn.
    int32_t AmplitudeIndex = -1;  ///< -1: not yet drawn

    template <class V>
    void Visit(V& v) {
        v("AmplitudeIndex", AmplitudeIndex);
    }
    friend bool operator==(const ABTestState&, const ABTestState&) = default;
};

struct OwnershipState {
    // Plain lists that do not prevent duplicates; code that adds an id has to check for it first.
    std::vector<std::string> UnlockedItems;  ///< content ids
    std::vector<std::string> OwnedWeapons;   ///< weapon ids owned for good

    template <class V>
    void Visit(V& v) {
        v("UnlockedItems", UnlockedItems);
        v("OwnedWeapons", OwnedWeapons);
    }
    // Order counts: the lists {a, b} and {b, a} hold the same ids but compare unequal.
    friend bool operator==(const OwnershipState&, const OwnershipState&) = default;
};

struct TutorialState {
    bool IsClickSelectObjectCompleted = false;
    bool IsTutorIngame2Completed = false;
    bool IsTutorLobbyCompleted = false;

    template <class V>
    void Visit(V& v) {
        v("IsClickSelectObjectCompleted", IsClickSelectObjectCompleted);
        v("IsTutorIngame2Completed", IsTutorIngame2Completed);
        v("IsTutorLobbyCompleted", IsTutorLobbyCompleted);
    }
    friend bool operator==(const TutorialState&, const TutorialState&) = default;
};

/// The root of the tree. Every nested record and list exists from construction.
struct GameState {
    /// The record's name in the save's log lines.
    static constexpr const char* SaveTypeName = "Common.Save.GameState";

    ::game::GeneralState GeneralState;
    ::game::StatisticState StatisticState;
    ::game::ABTestState ABTestState;
    ::game::OwnershipState OwnershipState;
    ::game::TutorialState TutorialState;
    ::game::ContentsState ContentsState;
    // Old entries are removed from this member right after loading, before GameStateManager first
    // hands out the tree. It needs no ::game:: prefix because its name differs from its type; a
    // member named like its type would otherwise change what that name means inside the struct,
    // which C++ does not allow.
    SceneSaveManager SceneSaves;
    ::game::InventoryState InventoryState;
    ::game::HideAndSeekState HideAndSeekState;

    // These strings are keys in saves already written. Renaming one cuts the record off from its
    // stored data, and the next save then writes start values in its place.
    template <class V>
    void Visit(V& v) {
        v("GeneralState", GeneralState);
        v("StatisticState", StatisticState);
        v("ABTestState", ABTestState);
        v("OwnershipState", OwnershipState);
        v("TutorialState", TutorialState);
        // This record's dictionary adds "_keys" and "_values" directly beside its other member,
        // not under a name of its own.
        v("ContentsState", ContentsState);
        v("SceneSaves", SceneSaves);
        v("InventoryState", InventoryState);
        v("HideAndSeekState", HideAndSeekState);
    }
    // Needs operator== on every member type, including those from other headers; if one lacks it,
    // this comparison is deleted and its uses do not compile.
    friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace game
