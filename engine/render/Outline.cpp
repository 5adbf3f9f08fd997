/*
 * Keeps the list of enabled outlines in the order they were enabled; components join it in
 * OnEnable and leave it in OnDisable.
 */
#include "engine/render/Outline.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Outline*>& EnabledOutlines() {
    static std::vector<Outline*> outlines;
    return outlines;
}

}  // namespace

const std::vector<Outline*>& Outline::AllEnabled() {
    return EnabledOutlines();
}

void Outline::OnEnable() {
    EnabledOutlines().push_back(this);
}

void Outline::OnDisable() {
    std::erase(EnabledOutlines(), this);
}

}  // namespace engine
