#pragma once
/// Told by the swimming system when the body it sits on starts or stops swimming; any component on
/// the swimming body's object may implement it.

namespace game {

class ISwimListener {
public:
    virtual ~ISwimListener() = default;
    virtual void OnSwimEnter() = 0;
    virtual void OnSwimLeave() = 0;
};

}  // namespace game
