#pragma once
/// Hands the frame's pointer events (touches, and the mouse as touch 0) to the UI's pointer entry
/// point while alive.
#include <cstdint>

namespace engine {

class UIPointerFeed {
public:
    UIPointerFeed();
    ~UIPointerFeed();
    UIPointerFeed(const UIPointerFeed&) = delete;
    UIPointerFeed& operator=(const UIPointerFeed&) = delete;

private:
    uint64_t _token = 0;
};

}  // namespace engine
