#pragma once
// How evenly something is drawn from frame to frame.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::test {

// The largest difference of one frame's displacement from the mean displacement, as a share of
// the mean.
inline float Unevenness(const std::vector<glm::vec3>& positions) {
    std::vector<float> steps;
    for (size_t i = 1; i < positions.size(); ++i) steps.push_back(glm::distance(positions[i], positions[i - 1]));
    float mean = 0.0f;
    for (float s : steps) mean += s;
    mean /= static_cast<float>(steps.size());
    float worst = 0.0f;
    for (float s : steps) worst = std::max(worst, std::abs(s - mean));
    return worst / mean;
}

}  // namespace engine::test
