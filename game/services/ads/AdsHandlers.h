#pragma once
/// Handlers one ads logic registers with the ads service; they are removed with the logic, unless
/// another service has been put in place since (that one never had them).
#include "engine/services/ads/AdsMediation.h"

#include <functional>
#include <vector>

namespace game::Ads {

class AdsHandlers {
public:
    AdsHandlers() = default;
    AdsHandlers(const AdsHandlers&) = delete;
    AdsHandlers& operator=(const AdsHandlers&) = delete;
    ~AdsHandlers() {
        if (_generation != engine::AdsMediation::Generation()) return;
        for (auto& remove : _removers) remove();
    }

    template <class... A, class F>
    void Add(engine::ListenerList<A...>& list, F&& handler) {
        const auto token = list.Add(std::forward<F>(handler));
        _removers.push_back([&list, token] { list.Remove(token); });
    }

private:
    int _generation = engine::AdsMediation::Generation();
    std::vector<std::function<void()>> _removers;
};

/// 2, 4, 8, 16, 32, 64 and then 64 seconds again, for the first, second, ... failure in a row.
inline float RetryDelaySeconds(int retryAttempt) {
    return static_cast<float>(1 << (retryAttempt < 6 ? retryAttempt : 6));
}

}  // namespace game::Ads
