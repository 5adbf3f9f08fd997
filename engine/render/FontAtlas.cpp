/*
 * Bakes a font into one coverage bitmap and turns UTF-8 text into textured quads. The constructor
 * fills the pixels and glyph table once, from the font file or as plain boxes. MeasureWidth and
 * AddText then walk the text the same way, through NextCodePoint and GlyphOf, so the measured
 * width matches how far the drawn text advances.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kFirst = 32;
constexpr int kCount = 224;  // up to U+00FF

}  // namespace

FontAtlas& FontAtlas::Default() {
    static FontAtlas atlas(DefaultFontPath);
    return atlas;
}

FontAtlas::FontAtlas(const std::string& path) : _pixels(AtlasSize * AtlasSize, 0), _glyphs(kCount) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<stbtt_bakedchar> baked(kCount);
    stbtt_fontinfo info;
    // The empty check comes first because the font calls read from the data. Baking returns a
    // positive row count only when all the glyphs fit the bitmap, so a partial bake also ends in
    // the box font.
    if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)) ||
        stbtt_BakeFontBitmap(file.data(), 0, BakedPixelHeight, _pixels.data(), AtlasSize, AtlasSize, kFirst,
                             kCount, baked.data()) <= 0) {
        Log::Warning("Font not found or unreadable: '{}'; text shows as boxes", path);
        // The box font: a solid block in the atlas corner, every glyph a box of it.
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 16; ++x) _pixels[static_cast<size_t>(y * AtlasSize + x)] = 255;
        for (Glyph& g : _glyphs) g = {0, 0, 16, 22, 1, -22, 20};
        _glyphs[0] = {0, 0, 0, 0, 0, 0, 10};  // space
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // At a pixel height of 1, ascent minus descent scales to 1, so the metrics are per pixel of
    // font size and LineHeight only multiplies.
    const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
    _ascent = static_cast<float>(ascent) * scale;
    _lineGap = static_cast<float>(ascent - descent + gap) * scale;
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
        _glyphs[static_cast<size_t>(i)] = {static_cast<float>(b.x0),
                                           static_cast<float>(b.y0),
                                           static_cast<float>(b.x1),
                                           static_cast<float>(b.y1),
                                           b.xoff,
                                           b.yoff,
                                           b.xadvance};
    }
    _loaded = true;
}

// The lead byte gives the sequence length and its top bits; each following byte adds six. C3 A9
// gives (3 << 6) | 0x29 = U+00E9. The index moves forward on every path, so loops over the text
// end.
char32_t FontAtlas::NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07, extra = 3;
    } else {
        ++i;
        return U'?';
    }
    // A sequence cut off by the end of the text uses up the rest and reads as one '?'.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return U'?';
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, so that a valid character after a
            // broken sequence is still read.
            i += static_cast<size_t>(k);
            return U'?';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(char32_t c) const {
    // Control characters such as a line break also show as '?'; they do not start a new line.
    if (c < kFirst || c >= static_cast<char32_t>(kFirst + kCount)) c = U'?';
    return _glyphs[static_cast<size_t>(c - kFirst)];
}

float FontAtlas::MeasureWidth(std::string_view utf8, float fontSize) const {
    const float scale = fontSize / BakedPixelHeight;
    float width = 0.0f;
    for (size_t i = 0; i < utf8.size();) width += GlyphOf(NextCodePoint(utf8, i)).Advance * scale;
    return width;
}

void FontAtlas::AddText(UIDrawList& list, std::string_view utf8, glm::vec2 baseline, float fontSize,
                        Color tint) const {
    const float scale = fontSize / BakedPixelHeight;
    float x = baseline.x;
    for (size_t i = 0; i < utf8.size();) {
        const Glyph& g = GlyphOf(NextCodePoint(utf8, i));
        const float w = (g.X1 - g.X0) * scale, h = (g.Y1 - g.Y0) * scale;
        // A space has no area and adds no quad, but still advances x.
        if (w > 0.0f && h > 0.0f) {
            // Baked offsets run downwards from the baseline; the UI's y runs up.
            const float left = x + g.OffsetX * scale;
            // For the box glyph at size 32, OffsetY is -22 and h is 22: the top lies 22 above the
            // baseline and the bottom on it.
            const float top = baseline.y - g.OffsetY * scale;
            UIQuad& q = list.AddRect({left, top - h}, {w, h}, tint);
            q.From = UIQuad::Source::Font;
            const float u0 = g.X0 / AtlasSize, u1 = g.X1 / AtlasSize;
            const float v0 = g.Y1 / AtlasSize, v1 = g.Y0 / AtlasSize;  // rows from the top
            q.Uv[0] = {u0, v0};
            q.Uv[1] = {u1, v0};
            q.Uv[2] = {u1, v1};
            q.Uv[3] = {u0, v1};
        }
        x += g.Advance * scale;
    }
}

}  // namespace engine
