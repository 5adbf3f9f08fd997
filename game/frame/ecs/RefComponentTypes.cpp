/*
 * Builds the names under which reference records enter the type registry. FreeRefComponentName
 * wraps the short name from RefTargetName in the prefix and turns to the qualified class name when
 * that is taken. Both functions only read the registry, so a name stays free only until the caller
 * registers something under it.
 */
#include "game/frame/ecs/RefComponentTypes.h"

#include "engine/app/EntityDump.h"

#include <stdexcept>
#include <string_view>

namespace game::detail {
namespace {

constexpr std::string_view kPrefix = "RefComponent<";

// A registered name holds no ':' and no ' ': "a::b" reads "a.b", the demangler's "> >" closes
// as ">>", and what else had a space ("(anonymous namespace)", "unsigned int") keeps it as '_'.
std::string Plain(const std::string& cppName) {
    std::string out;
    out.reserve(cppName.size());
    for (size_t i = 0; i < cppName.size(); ++i) {
        const char c = cppName[i];
        if (c == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else if (c == ' ') {
            // The test looks at the output so far, so "A<B<int> >" gives "A<B<int>>" while
            // "A<unsigned int>" gives "A<unsigned_int>".
            if (!(i + 1 < cppName.size() && cppName[i + 1] == '>' && !out.empty() && out.back() == '>'))
                out.push_back('_');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// "game::RefComponent<X>" -> "X", whatever X's spelling.
std::string TemplateArgument(std::string name) {
    const size_t open = name.find('<');
    if (open == std::string::npos || name.back() != '>') return name;
    // Cuts up to the first '<' and the final '>': "R<int>" has size 6 and open 1, so substr(2, 3)
    // gives "int". Nested arguments stay whole.
    return name.substr(open + 1, name.size() - open - 2);
}

}  // namespace

std::string RefTargetName(const std::type_info& target, const engine::IEcsPool& refPool) {
    if (const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindByType(target))
        return type->Name();
    return Plain(TemplateArgument(engine::EntityComponentName(refPool)));
}

std::string FreeRefComponentName(const std::type_info& target, const engine::IEcsPool& refPool) {
    const auto& registry = engine::TypeRegistry::Instance();
    const std::string preferred = std::string(kPrefix) + RefTargetName(target, refPool) + ">";
    if (!registry.Find(preferred)) return preferred;
    const std::string qualified = std::string(kPrefix) + Plain(TemplateArgument(refPool.GetTypeName())) + ">";
    if (!registry.Find(qualified)) return qualified;
    throw std::logic_error("RefComponent of " + refPool.GetTypeName() + ": both \"" + preferred +
                           "\" and \"" + qualified + "\" are registered names of other types");
}

}  // namespace game::detail
