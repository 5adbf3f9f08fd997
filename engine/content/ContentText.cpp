// Parsing the text of content files. Everything the JSON library can throw while parsing is one
// error line naming the file (and, where it knows, the field) and the file is refused: a number
// too large for a double is an out-of-range error rather than a parse error, so catching parse
// errors alone would let it end the program. Nesting is cut off while parsing, before anything
// walks the tree.
#include "engine/content/ContentLimits.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/reflect/detail/JsonPath.h"

#include <vector>

namespace engine::detail {
namespace {

using json = nlohmann::json;

struct NestedTooDeep {};

/// Follows the parser through the document, so that an error names the member it was reading.
class ParsePath {
public:
    bool Follow(int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (depth >= ContentLimits::MaxJsonDepth) throw NestedTooDeep{};
                _levels.push_back({event == json::parse_event_t::array_start, 0, {}});
                break;
            case json::parse_event_t::key:
                if (!_levels.empty() && parsed.is_string()) _levels.back().Key = parsed.get<std::string>();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!_levels.empty()) _levels.pop_back();
                Advance();
                break;
            case json::parse_event_t::value:
                Advance();
                break;
        }
        return true;
    }

    /// "objects[2].components[0].Speed": where the parser is.
    std::string Text() const {
        std::string path;
        for (const Level& level : _levels) {
            if (level.IsArray) {
                path += "[" + std::to_string(level.Index) + "]";
            } else if (!level.Key.empty()) {
                if (!path.empty()) path += '.';
                path += level.Key;
            }
        }
        return path;
    }

private:
    struct Level {
        bool IsArray;
        std::size_t Index;
        std::string Key;
    };

    void Advance() {
        if (!_levels.empty() && _levels.back().IsArray) ++_levels.back().Index;
    }

    std::vector<Level> _levels;
};

/// What follows "parse error at " in nlohmann's text ("line L, column C: why").
std::string ParseErrorPlace(const json::parse_error& e) {
    std::string what = e.what();
    auto at = what.find("parse error at ");
    return at == std::string::npos ? what : what.substr(at + 15);
}

/// nlohmann's text without its "[json.exception.kind.N] " tag.
std::string Untagged(const json::exception& e) {
    std::string what = e.what();
    if (what.starts_with("[json.exception.")) {
        auto end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    return what;
}

}  // namespace

bool ParseContentText(std::string_view text, const std::string& file, json& out) {
    ParsePath path;
    try {
        out = json::parse(text, [&path](int depth, json::parse_event_t event, json& parsed) {
            return path.Follow(depth, event, parsed);
        });
        return true;
    } catch (const NestedTooDeep&) {
        Log::Error("{}: nests arrays and objects more than {} levels deep; the file is refused", file,
                   ContentLimits::MaxJsonDepth);
    } catch (const json::parse_error& e) {
        Log::Error("{}: malformed JSON at {}", file, ParseErrorPlace(e));
    } catch (const json::exception& e) {
        // Chiefly the out-of-range error of a number beyond what a double holds ("1e400").
        Log::Error(
            FieldMessage(file, path.Text(), "cannot be read: " + Untagged(e) + "; the file is refused"));
    }
    out = json();
    return false;
}

}  // namespace engine::detail
