#pragma once
/// The ad being shown now: where it was asked for and what its reward runs.
#include <functional>
#include <string>

namespace game::Ads {

struct AdsData {
    std::string Place;
    std::string Source;
    std::string ItemId;
    std::string Tag1;
    std::string Tag2;
    double Value = 0.0;
    std::function<void()> OnSuccessfully;

    void Clear() { *this = AdsData{}; }
};

}  // namespace game::Ads
