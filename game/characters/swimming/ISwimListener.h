#pragma once
/// Told by the swimming system when the body it sits on starts or stops swimming.

namespace game {

class ISwimListener {
public:
    virtual ~ISwimListener() = default;
    virtual void OnSwimEnter() = 0;
    virtual void OnSwimLeave() = 0;
};

}  // namespace game
