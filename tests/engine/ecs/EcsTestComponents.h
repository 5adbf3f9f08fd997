#pragma once
// Small components shared by the entity-world tests.
#include <string>
#include <vector>

namespace ecs_test {

struct Position {
    float X = 0, Y = 0, Z = 0;
};
struct Velocity {
    float X = 0, Y = 0, Z = 0;
};
struct Health {
    int Value = 100;
};
struct Frozen {};  // tag
struct Named {
    std::string Name;
    std::vector<int> Items;
};

}  // namespace ecs_test
