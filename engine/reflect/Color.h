#pragma once
/// An RGBA colour with float channels in 0..1 (content writes it as {"r","g","b","a"}).
/// Defaults to opaque white, the neutral tint.

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
