#include "engine/ecs/EcsTypes.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace engine::detail {

int NextEcsTypeIndex() {
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string EcsDemangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

void ThrowEcs(const std::string& message) { throw EcsError(message); }

}  // namespace engine::detail
