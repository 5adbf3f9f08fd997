#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using json = nlohmann::json;

void ReadKeys(const json& step, const char* field, std::vector<KeyCode>& out, const std::string& where) {
    if (!step.contains(field)) return;
    const json& list = step[field];
    if (!list.is_array()) {
        Log::Error("{}: '{}' is not a list of key names", where, field);
        return;
    }
    for (const json& name : list) {
        const std::optional<KeyCode> key =
            name.is_string() ? KeyFromName(name.get<std::string>()) : std::nullopt;
        if (!key) {
            Log::Error("{}: unknown key {} in '{}'", where, name.dump(), field);
            continue;
        }
        out.push_back(*key);
    }
}

bool ReadPointer(const json& p, PointerEvent& out, const std::string& where) {
    if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() ||
        !p["y"].is_number()) {
        Log::Error("{}: a pointer needs numbers 'x' and 'y'", where);
        return false;
    }
    out.Id = p.value("id", 0);
    out.Position = {p["x"].get<float>(), p["y"].get<float>()};
    const std::string phase = p.value("phase", std::string("down"));
    if (phase == "down")
        out.Phase = PointerPhase::Down;
    else if (phase == "move")
        out.Phase = PointerPhase::Move;
    else if (phase == "up")
        out.Phase = PointerPhase::Up;
    else {
        Log::Error("{}: unknown pointer phase '{}' (down, move or up)", where, phase);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, const std::string& source,
                                                    std::string* error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_array()) {
        if (error) *error = source + ": an input script is a JSON list of steps";
        return nullptr;
    }
    std::vector<Step> steps;
    for (size_t i = 0; i < root.size(); ++i) {
        const json& s = root[i];
        const std::string where = source + " step " + std::to_string(i);
        if (!s.is_object() || !s.contains("frame") || !s["frame"].is_number_integer() ||
            s["frame"].get<int64_t>() < 0) {
            Log::Error("{}: needs a 'frame' number of 0 or more; skipped", where);
            continue;
        }
        Step step;
        step.Frame = s["frame"].get<int64_t>();
        ReadKeys(s, "down", step.Down, where);
        ReadKeys(s, "up", step.Up, where);
        if (s.contains("pointer")) {
            const json& p = s["pointer"];
            for (const json& one : p.is_array() ? p : json::array({p})) {
                PointerEvent e;
                if (ReadPointer(one, e, where)) step.Pointers.push_back(e);
            }
        }
        steps.push_back(std::move(step));
    }
    return std::make_unique<ScriptedInput>(std::move(steps));
}

std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "the input script '" + path + "' cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

ScriptedInput::ScriptedInput(std::vector<Step> steps) : _steps(std::move(steps)) {
    std::stable_sort(_steps.begin(), _steps.end(),
                     [](const Step& a, const Step& b) { return a.Frame < b.Frame; });
}

void ScriptedInput::Poll() {
    const int64_t frame = Time::FrameCount();
    while (_next < _steps.size() && _steps[_next].Frame <= frame) {
        const Step& step = _steps[_next++];
        for (KeyCode key : step.Up) Input::QueueKey(key, false);
        for (KeyCode key : step.Down) Input::QueueKey(key, true);
        for (const PointerEvent& p : step.Pointers) {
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
