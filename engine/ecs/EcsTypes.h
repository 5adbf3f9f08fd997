#pragma once
/// Small shared pieces of the entity worlds: the error type, per-type ids and the entity slot record.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class EcsWorld;

/// Thrown for every misuse of a world, pool, filter or system set (a programming error).
class EcsError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

/// One record per entity slot: generation (positive while alive) and how many components it has.
struct EcsEntityData {
    int16_t Gen = 0;
    int16_t ComponentsCount = 0;
};

int NextEcsTypeIndex();

/// A process-wide dense index per type, handed out on first use; no RTTI involved.
template <class T>
int EcsTypeIndex() {
    static const int index = NextEcsTypeIndex();
    return index;
}

/// Readable type name for error messages (cold paths only).
std::string EcsDemangle(const char* mangled);

[[noreturn]] void ThrowEcs(const std::string& message);

}  // namespace detail
}  // namespace engine
