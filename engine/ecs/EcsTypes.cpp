/*
 * Supplies type numbering, readable type names, error throwing and block allocation to the entity
 * storage. EcsAllocator sends its requests through the allocate and free pair here.
 */
#include "engine/ecs/EcsTypes.h"

#include <cxxabi.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace engine::detail {

// Relaxed order is enough: callers need distinct numbers, not ordering between threads.
int NextEcsTypeIndex() {
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string EcsDemangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

void ThrowEcs(const std::string& message) {
    throw EcsError(message);
}

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

void* EcsAllocateBytes(size_t bytes, size_t alignment) {
    if (bytes < kHugePage || alignment > kHugePage)
        return ::operator new (bytes, std::align_val_t{alignment});
    // aligned_alloc wants a multiple of the alignment: 3 MiB becomes 4 MiB.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
    madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without it the block still works
    return block;
}

// Needs the same bytes and alignment as the allocation, since this test picks the matching release
// call.
void EcsFreeBytes(void* block, size_t bytes, size_t alignment) noexcept {
    if (bytes < kHugePage || alignment > kHugePage) {
        ::operator delete (block, std::align_val_t{alignment});
        return;
    }
    std::free(block);
}

}  // namespace engine::detail
