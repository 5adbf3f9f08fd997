#pragma once
/// The UI's font: DejaVu Sans baked once into a single-channel atlas (Latin-1) through
/// stb_truetype, and text laid out into glyph quads in pixels with the origin bottom-left. Without
/// the font file every glyph is a plain box (one log line), so text still shows where it would be.
#include "engine/render/UIDrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas {
public:
    static constexpr int AtlasSize = 512;
    static constexpr float BakedPixelHeight = 32.0f;
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// The shared atlas, baked on first use.
    static FontAtlas& Default();
    /// Bakes the font at `path`; a missing or broken file gives the box font.
    explicit FontAtlas(const std::string& path);

    bool Loaded() const { return _loaded; }
    /// Alpha coverage, AtlasSize × AtlasSize, rows from the top.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    /// Bumped when the pixels change, so back ends upload again.
    uint64_t Version() const { return 1; }

    /// Width in pixels of one line of UTF-8 text at `fontSize` pixels.
    float MeasureWidth(std::string_view utf8, float fontSize) const;
    /// Appends glyph quads for one line: `baseline` is the left end of the baseline.
    void AddText(UIDrawList& list, std::string_view utf8, glm::vec2 baseline, float fontSize,
                 engine::Color tint) const;
    /// Line height (ascent to next line) at `fontSize`.
    float LineHeight(float fontSize) const { return fontSize * _lineGap; }
    float Ascent(float fontSize) const { return fontSize * _ascent; }

    /// Next code point of UTF-8 text (advancing `i`); bad bytes read as '?'.
    static char32_t NextCodePoint(std::string_view utf8, size_t& i);

private:
    struct Glyph {
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // atlas pixels
        float OffsetX = 0, OffsetY = 0, Advance = 0;
    };
    const Glyph& GlyphOf(char32_t c) const;

    std::vector<uint8_t> _pixels;
    std::vector<Glyph> _glyphs;  // code points 32..255
    float _ascent = 0.8f;        // per pixel of font size
    float _lineGap = 1.2f;
    bool _loaded = false;
};

}  // namespace engine
