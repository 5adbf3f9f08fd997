// Fuzzes the input script (--input-script): each input is a script's text, parsed as the game
// parses the file and then played through the input queue for its first frames.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

/// Frames played per input: steps past this are parsed but not played.
constexpr int kFrames = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<engine::ScriptedInput> script = engine::ScriptedInput::Parse(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!script) return 0;
    engine::Time::Reset();
    engine::Input::Reset();
    for (int frame = 0; frame < kFrames && !script->Finished(); ++frame) {
        engine::Time::BeginFrame(1.0f / 64.0f);
        script->Poll();
        engine::Input::BeginFrame();
        for (int i = 0; i < engine::Input::TouchCount(); ++i) (void)engine::Input::GetTouch(i);
    }
    engine::Input::Reset();
    return 0;
}
