/*
 * Keeps one list per component type of the enabled instances, oldest first, and answers with the
 * front one. When that one is disabled, the next oldest takes over.
 */
#include "engine/render/Light.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

template <class T>
std::vector<T*>& EnabledOf() {
    // Each T gets its own list, built on first use, so static initialisation order does not
    // matter.
    static std::vector<T*> list;
    return list;
}

}  // namespace

Light* Light::Main() {
    return EnabledOf<Light>().empty() ? nullptr : EnabledOf<Light>().front();
}

glm::vec3 Light::Direction() const {
    return GetTransform()->Forward();
}

void Light::OnEnable() {
    EnabledOf<Light>().push_back(this);
}

void Light::OnDisable() {
    std::erase(EnabledOf<Light>(), this);
}

RenderEnvironment* RenderEnvironment::Current() {
    return EnabledOf<RenderEnvironment>().empty() ? nullptr : EnabledOf<RenderEnvironment>().front();
}

void RenderEnvironment::OnEnable() {
    EnabledOf<RenderEnvironment>().push_back(this);
}

void RenderEnvironment::OnDisable() {
    std::erase(EnabledOf<RenderEnvironment>(), this);
}

}  // namespace engine
