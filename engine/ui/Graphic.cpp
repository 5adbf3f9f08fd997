/*
 * Holds the widget methods that need more than a field access, chiefly the cutting of a label into
 * runs. Text::Runs scans from left to right, turns each well-formed sprite tag into a sprite run
 * and keeps everything else as text.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

UIRect Graphic::Rect() const {
    return ui::LocalRect(*GetGameObject());
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::vector<TextRun> Text::Runs() const {
    std::vector<TextRun> runs;
    auto addText = [&](std::string_view piece) {
        if (piece.empty()) return;
        // Joins neighbouring text, so a rejected tag does not split a label and two text runs
        // never follow each other.
        if (!runs.empty() && runs.back().kind == TextRun::Kind::Text)
            runs.back().value += piece;
        else
            runs.push_back({TextRun::Kind::Text, std::string(piece)});
    };
    if (!richText) {
        addText(text);
        return runs;
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t open = rest.find("<sprite");
        if (open == std::string_view::npos) break;
        const size_t close = rest.find('>', open);
        if (close == std::string_view::npos) break;
        // In "a<sprite=3>b" open is 1 and close is 10, so this takes 2 characters from 8: "=3".
        std::string_view inner = rest.substr(open + 7, close - open - 7);  // after "<sprite"
        std::string name;
        bool ok = false;
        // Strips quotes only as a pair; an empty quoted name becomes empty and the tag stays text.
        auto unquote = [](std::string_view v) {
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return std::string(v);
        };
        if (inner.starts_with(" name=")) {
            name = unquote(inner.substr(6));
            ok = !name.empty();
        } else if (inner.starts_with("=")) {
            name = unquote(inner.substr(1));
            ok = !name.empty();
        }
        if (!ok) {
            // Not a sprite tag: keep it as text.
            addText(rest.substr(0, close + 1));
            rest.remove_prefix(close + 1);
            continue;
        }
        addText(rest.substr(0, open));
        runs.push_back({TextRun::Kind::Sprite, name});
        rest.remove_prefix(close + 1);
    }
    addText(rest);
    return runs;
}

}  // namespace engine
