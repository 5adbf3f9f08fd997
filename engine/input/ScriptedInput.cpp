// Reading input scripts. A script drives a whole run so that it can be repeated: a step that
// cannot be read as written would make it a different run, so it rejects the script. Every bad
// step is one error line naming it, with all of its problems; the script's own problem (not JSON,
// not a list, nested too deep) is the reason Parse returns.
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine {
namespace {

using json = nlohmann::json;

// Levels of arrays and objects a script may nest. A step needs three (the list, the step, its
// key or pointer list) and four with a list of pointers; the rest is room, not a licence.
constexpr int kMaxDepth = 32;

// Thrown by the parse callback. It is not a json::exception, so Parse can tell the depth limit
// from malformed text.
struct NestedTooDeep {};

/// A value as written, shortened for a log line.
std::string Shown(const json& value) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw while an error is being reported.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // Longer text keeps 37 characters plus the dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// The label leads the message: "pointer 0 " gives "pointer 0 has an unknown field 'z'". Without
// this check a misspelt field would be ignored and the run would differ from what was written.
void CheckFields(const json& object, std::initializer_list<const char*> known, const std::string& label,
                 std::vector<std::string>& problems) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* name) { return it.key() == name; }))
            problems.push_back(label + "has an unknown field '" + it.key() + "'");
}

/// A whole number in [0, max]; false for anything else, floats such as 1.0 included.
bool ReadCount(const json& value, std::uint64_t max, std::uint64_t& out) {
    // The parser stores plain non-negative whole numbers as unsigned; the signed branch is for the
    // likes of -0, which it stores as signed.
    if (value.is_number_unsigned()) {
        out = value.get<std::uint64_t>();
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        out = static_cast<std::uint64_t>(value.get<std::int64_t>());
    } else {
        return false;
    }
    // A value above max has already been written to out, so callers use out only when this returns
    // true.
    return out <= max;
}

bool ReadCoordinate(const json& value, float& out) {
    // The comparison is negated so that NaN fails too. A value such as 1e39 fits a double but not
    // a float, and is refused before the conversion.
    if (!value.is_number() || !(std::fabs(value.get<double>()) <= FLT_MAX)) return false;
    out = value.get<float>();
    return true;
}

// A missing field is fine and adds nothing. A bad name is reported and the loop goes on, so one
// pass finds every bad key in the list.
void ReadKeys(const json& step, const char* field, std::vector<KeyCode>& out,
              std::vector<std::string>& problems) {
    auto list = step.find(field);
    if (list == step.end()) return;
    if (!list->is_array()) {
        problems.push_back(std::string("'") + field + "' is not a list of key names");
        return;
    }
    for (const json& name : *list) {
        if (!name.is_string()) {
            problems.push_back("key " + Shown(name) + " in '" + field + "' is not a key name");
            continue;
        }
        const std::optional<KeyCode> key = KeyFromName(name.get_ref<const std::string&>());
        if (key)
            out.push_back(*key);
        else
            problems.push_back("unknown key " + Shown(name) + " in '" + field + "'");
    }
}

// Appends the pointer only if it reads without a problem; it returns nothing, and callers learn of
// failure from the problems list.
void ReadPointer(const json& p, const std::string& label, std::vector<PointerEvent>& out,
                 std::vector<std::string>& problems) {
    if (!p.is_object()) {
        problems.push_back(label + "is not an object");
        return;
    }
    // The list may already hold problems from the step or earlier pointers, so success is judged
    // by whether it grew from here.
    const std::size_t before = problems.size();
    CheckFields(p, {"id", "x", "y", "phase"}, label, problems);
    // The defaults stand for fields left out: no id means 0, the mouse, and no phase means down.
    // Only x and y are required.
    PointerEvent e;
    auto x = p.find("x");
    auto y = p.find("y");
    if (x == p.end() || y == p.end() || !ReadCoordinate(*x, e.Position.x) ||
        !ReadCoordinate(*y, e.Position.y))
        problems.push_back(label + "needs numbers 'x' and 'y'");
    if (auto id = p.find("id"); id != p.end()) {
        std::uint64_t value = 0;
        if (ReadCount(*id, INT_MAX, value))
            e.Id = static_cast<int>(value);
        else
            problems.push_back(label + "has an 'id' " + Shown(*id) +
                               " that is not a whole number of 0 or more");
    }
    if (auto phase = p.find("phase"); phase != p.end()) {
        // A phase that isn't a string becomes an empty name, matches none of the three and is
        // reported like an unknown word.
        const std::string name = phase->is_string() ? phase->get<std::string>() : std::string();
        if (name == "down")
            e.Phase = PointerPhase::Down;
        else if (name == "move")
            e.Phase = PointerPhase::Move;
        else if (name == "up")
            e.Phase = PointerPhase::Up;
        else
            problems.push_back(label + "has an unknown pointer phase " + Shown(*phase) +
                               " (down, move or up)");
    }
    if (problems.size() == before) out.push_back(e);
}

/// The step, or false with its problems.
bool ReadStep(const json& s, ScriptedInput::Step& step, std::string& frameText,
              std::vector<std::string>& problems) {
    // Set before the first return, so the log line has something to show even when the step isn't
    // an object.
    frameText = "no frame";
    if (!s.is_object()) {
        problems.push_back("is not an object with a 'frame'");
        return false;
    }
    CheckFields(s, {"frame", "down", "up", "pointer"}, "", problems);
    if (auto frame = s.find("frame"); frame == s.end()) {
        problems.push_back("needs a 'frame' number of 0 or more");
    } else {
        frameText = "frame " + Shown(*frame);
        std::uint64_t value = 0;
        // The limit is the largest int64_t, so the cast below cannot overflow.
        if (ReadCount(*frame, INT64_MAX, value))
            step.Frame = static_cast<int64_t>(value);
        else
            problems.push_back("needs a 'frame' number of 0 or more");
    }
    ReadKeys(s, "down", step.Down, problems);
    ReadKeys(s, "up", step.Up, problems);
    // A single pointer object and a list are both accepted; only in a list does the label carry
    // the index.
    if (auto pointer = s.find("pointer"); pointer != s.end()) {
        if (pointer->is_array()) {
            for (std::size_t i = 0; i < pointer->size(); ++i)
                ReadPointer((*pointer)[i], "pointer " + std::to_string(i) + " ", step.Pointers, problems);
        } else {
            ReadPointer(*pointer, "pointer ", step.Pointers, problems);
        }
    }
    return problems.empty();
}

// Two parts "a" and "b" give "a; b"; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

/// nlohmann's text without its "[json.exception.kind.N] " tag.
std::string Untagged(const json::exception& e) {
    std::string what = e.what();
    // Cuts through the first "] ", so "[json.exception.parse_error.101] parse error" becomes
    // "parse error". Text without the tag is returned whole.
    if (auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
        what.erase(0, end + 2);
    return what;
}

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, const std::string& source,
                                                    std::string* error) {
    const std::string shape = "an input script is a JSON list of steps";
    json root;
    try {
        root = json::parse(text, [](int depth, json::parse_event_t event, json&) {
            const bool opens =
                event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
            // The outermost list has depth 0, so depths 0 to 31 pass and the 33rd level throws.
            // Stopping during the parse keeps a deeper tree from being built.
            if (opens && depth >= kMaxDepth) throw NestedTooDeep{};
            return true;
        });
    } catch (const NestedTooDeep&) {
        if (error)
            *error = source + ": nests arrays and objects more than " + std::to_string(kMaxDepth) +
                     " levels deep; " + shape;
        return nullptr;
    } catch (const json::exception& e) {
        // Malformed text, and numbers beyond a double ("1e400"), which the parser reports as out of range.
        if (error) *error = source + ": " + Untagged(e) + "; " + shape;
        return nullptr;
    }
    if (!root.is_array()) {
        if (error) *error = source + ": " + shape;
        return nullptr;
    }
    std::vector<Step> steps;
    std::size_t bad = 0;
    for (std::size_t i = 0; i < root.size(); ++i) {
        Step step;
        std::string frameText;
        std::vector<std::string> problems;
        if (ReadStep(root[i], step, frameText, problems)) {
            steps.push_back(std::move(step));
            continue;
        }
        // Reading goes on after a bad step so that one run logs them all; the count then decides
        // whether the script is refused.
        ++bad;
        Log::Error("{} step {} ({}): {}", source, i, frameText, Join(problems));
    }
    if (bad > 0) {
        if (error)
            *error = source + ": " + std::to_string(bad) + " of " + std::to_string(root.size()) +
                     " steps cannot be read (each is named in the log); the script is refused";
        return nullptr;
    }
    // An empty list is a valid script with no steps, and is Finished from the start.
    return std::make_unique<ScriptedInput>(std::move(steps));
}

std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string* error) {
    // Binary mode keeps the bytes as they are in the file, so positions in the parser's messages
    // match it on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "the input script '" + path + "' cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// Poll walks the steps once from the front, so they must be in frame order. The stable sort keeps
// steps of the same frame in the order written.
ScriptedInput::ScriptedInput(std::vector<Step> steps) : _steps(std::move(steps)) {
    std::stable_sort(_steps.begin(), _steps.end(),
                     [](const Step& a, const Step& b) { return a.Frame < b.Frame; });
}

void ScriptedInput::Poll() {
    const int64_t frame = Time::FrameCount();
    // Less-or-equal, not equal: a step for frame 0, or for a frame that passed without a poll, is
    // queued at the next poll instead of blocking those behind it.
    while (_next < _steps.size() && _steps[_next].Frame <= frame) {
        const Step& step = _steps[_next++];
        // Ups go before downs, so a held key named in both is released and pressed again with both
        // edges. The other way round the down would do nothing and the key would end up released.
        for (KeyCode key : step.Up) Input::QueueKey(key, false);
        for (KeyCode key : step.Down) Input::QueueKey(key, true);
        for (const PointerEvent& p : step.Pointers) {
            // Id 0 must go through the mouse calls, so that the mouse position and button state
            // change along with touch 0. A move with the button up then only moves the mouse.
            if (p.Id == Input::MouseTouchId) {
                if (p.Phase == PointerPhase::Move)
                    Input::QueueMouseMove(p.Position);
                else
                    Input::QueueMouseButton(0, p.Phase == PointerPhase::Down, p.Position);
            } else {
                Input::QueueTouch(p.Id, p.Phase, p.Position);
            }
        }
    }
}

}  // namespace engine
