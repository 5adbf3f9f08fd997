#pragma once
/// The social-network service as the analytics code uses it: initialisation with a completion and
/// a hide callback, the initialised flag and the app-activation report. The program has one
/// service at a time (the local stand-in unless a test puts another in place); callbacks come on
/// the main loop.
#include <functional>
#include <memory>

namespace engine {

class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;
    virtual bool IsInitialised() const = 0;
    /// `onComplete` once the initialisation has ended (well or not; ask IsInitialised);
    /// `onHide(shown)` whenever the service's own screens hide the game or show it again.
    virtual void Init(std::function<void()> onComplete, std::function<void(bool shown)> onHide) = 0;
    virtual void ActivateApp() = 0;
};

class SocialNetwork {
public:
    /// The service in use; a new local stand-in on first use.
    static ISocialNetwork& Get();
    static void Use(std::unique_ptr<ISocialNetwork> service);
    /// A new local stand-in in place of the current service (a new process, a new test).
    static void Reset();
};

}  // namespace engine
