/*
 * Queues one timestamp per frame, drops those more than a second old from the front, and shows the
 * queue's length in the label.
 */
#include "game/frame/ui/FPSCounter.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace game {

void FPSCounter::Start() {
    counter = engine::ObjRef<engine::Text>(GetComponentInChildren<engine::Text>());
}

void FPSCounter::Update() {
    const double now = engine::Time::UnscaledTimeSinceStart();
    timers.push_back(now);
    while (!timers.empty() && now - timers.front() > 1.0) timers.pop_front();
    if (engine::Text* text = counter.Get()) text->SetText(std::to_string(timers.size()));
}

}  // namespace game
