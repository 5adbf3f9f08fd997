#pragma once
/// What a system reads and writes, declared by the systems whose place in a pipeline depends on it,
/// so that the order can be reviewed against the declarations; the running game never checks it.
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace game {

class ISystemsOrderCheck {
public:
    virtual ~ISystemsOrderCheck() = default;
    /// Component types the system reads (requests it consumes included).
    virtual std::vector<std::type_index> InputTypes() const = 0;
    /// Component types the system adds or writes.
    virtual std::vector<std::type_index> OutputTypes() const = 0;

protected:
    template <class... Components>
    static std::vector<std::type_index> TypesOf() {
        return {std::type_index(typeid(Components))...};
    }
};

}  // namespace game
