#pragma once
/// The values the ads-mediation service passes: consent state, banner position, error codes, the
/// information about one ad and the service's configuration.
#include "engine/reflect/Enum.h"

#include <string>

namespace engine {

/// Whether the service had to ask the player for consent.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
ENGINE_ENUM_NAMES(ConsentDialogState, {{ConsentDialogState::Unknown, "Unknown"},
                                       {ConsentDialogState::Applies, "Applies"},
                                       {ConsentDialogState::DoesNotApply, "DoesNotApply"}})

/// The declared name of an enum value ("" for an undeclared one).
template <class E>
std::string AdsEnumName(E value) {
    return EnumName(value);
}

/// Where the banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };
ENGINE_ENUM_NAMES(BannerPosition,
                  {{BannerPosition::TopCenter, "TopCenter"}, {BannerPosition::BottomCenter, "BottomCenter"}})

/// Why a load or a show failed.
enum class AdsErrorCode { Unspecified, NoFill, NoNetwork, TimedOut, DisplayFailed };
ENGINE_ENUM_NAMES(AdsErrorCode, {{AdsErrorCode::Unspecified, "Unspecified"},
                                 {AdsErrorCode::NoFill, "NoFill"},
                                 {AdsErrorCode::NoNetwork, "NoNetwork"},
                                 {AdsErrorCode::TimedOut, "TimedOut"},
                                 {AdsErrorCode::DisplayFailed, "DisplayFailed"}})

/// What the service reports about one ad.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    /// In US dollars; 0 or below when unknown.
    double Revenue = 0.0;
    std::string RevenuePrecision;
};

struct AdErrorInfo {
    AdsErrorCode Code = AdsErrorCode::Unspecified;
};

/// What the service reports once it is initialised.
struct AdsSdkConfiguration {
    engine::ConsentDialogState ConsentDialogState = engine::ConsentDialogState::Unknown;
    std::string CountryCode;
};

}  // namespace engine
