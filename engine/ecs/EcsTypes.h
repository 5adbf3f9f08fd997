#pragma once
/// Small shared pieces of the entity worlds: the error type, per-type ids and the entity slot record.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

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

// Large blocks (2 MiB and up) come 2 MiB-aligned and marked for transparent huge pages: a pass over
// a million entities walks several such arrays at once, and 4 KiB pages make it TLB-bound.
void* EcsAllocateBytes(size_t bytes, size_t alignment);
void EcsFreeBytes(void* block, size_t bytes, size_t alignment) noexcept;

template <class T>
struct EcsAllocator {
    using value_type = T;
    EcsAllocator() = default;
    template <class U>
    EcsAllocator(const EcsAllocator<U>&) noexcept {}
    T* allocate(size_t count) { return static_cast<T*>(EcsAllocateBytes(count * sizeof(T), alignof(T))); }
    void deallocate(T* block, size_t count) noexcept { EcsFreeBytes(block, count * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const EcsAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace detail

/// The storage the world, pools and filters keep their arrays in.
template <class T>
using EcsVector = std::vector<T, detail::EcsAllocator<T>>;
}  // namespace engine
