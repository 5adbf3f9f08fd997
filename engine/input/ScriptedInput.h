#pragma once
/// Input from a script, so that a run can be driven and repeated exactly: a JSON list of steps
///     [{"frame": 10, "down": ["W"]}, {"frame": 70, "up": ["W"], "down": ["Space"]},
///      {"frame": 80, "pointer": {"id": 0, "x": 200, "y": 150, "phase": "down"}}]
/// Each step's keys and pointer events are queued as real events in that frame (frames count from
/// 1, the loop's first frame). Pointer id 0 is the mouse's left button (which is touch 0); other
/// ids are touch fingers. A step that cannot be read as written (a wrong type, an unknown key
/// name or field) is one error line naming it by index and frame, and the script is refused.
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScriptedInput : public IInputBackend {
public:
    struct Step {
        int64_t Frame = 0;
        std::vector<KeyCode> Down;
        std::vector<KeyCode> Up;
        std::vector<PointerEvent> Pointers;
    };

    /// The script in `text` (`source` names it in log lines), or null with the reason when the
    /// text is not a list of steps, nests deeper than 32 levels or has a step that cannot be read.
    static std::unique_ptr<ScriptedInput> Parse(const std::string& text, const std::string& source,
                                                std::string* error);
    /// The script in a file, or null with the reason.
    static std::unique_ptr<ScriptedInput> Load(const std::string& path, std::string* error);

    explicit ScriptedInput(std::vector<Step> steps);
    void Poll() override;
    const std::vector<Step>& Steps() const { return _steps; }
    bool Finished() const { return _next >= _steps.size(); }

private:
    std::vector<Step> _steps;  // by frame
    size_t _next = 0;
};

}  // namespace engine
