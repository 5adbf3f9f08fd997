#pragma once
/// The pointer entry point of the UI (see PointerEvents.h) and its hit test.
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

class UIInput {
public:
    /// Pixels a pressed pointer must move before it starts a drag.
    static inline float DragThreshold = 10.0f;

    static void PointerDown(int pointerId, glm::vec2 screen);
    static void PointerMove(int pointerId, glm::vec2 screen);
    static void PointerUp(int pointerId, glm::vec2 screen);

    /// The topmost widget under a screen point: root screen canvases from the last drawn, and in
    /// each the graphics from the last drawn; a graphic counts when it is drawn (see the canvas
    /// walk, fade groups aside), is a raycast target, contains the point inside every mask above it
    /// and no fade group above it turns raycasts off. Null when nothing is hit.
    static GameObject* Raycast(glm::vec2 screen);

    /// Whether a pointer is down now.
    static bool IsPointerDown(int pointerId);
    /// Forgets every pointer (a new engine loop starts clean).
    static void Reset();
};

}  // namespace engine
