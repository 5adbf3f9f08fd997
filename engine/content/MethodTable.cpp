/*
 * Stores the methods that can be called by name for each registered type, and runs them.
 * Registration fills one process-wide map through Add, and lookups walk from a type up its base
 * chain, so the nearest declaration hides those further up. List and Invoke both go through Find
 * and therefore agree on which method a name means. Registration mistakes throw, while a call that
 * cannot be made is logged and returns false.
 */
#include "engine/content/MethodTable.h"

#include "engine/core/Log.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

// Each MethodInfo has its own allocation, so it stays put when the vector grows. ByName depends on
// that: its keys are views into the stored names, and Find hands out the same pointers.
struct TypeMethods {
    std::vector<std::unique_ptr<MethodInfo>> InOrder;
    std::unordered_map<std::string_view, const MethodInfo*> ByName;
};

// Keyed by address, so a type must be represented by the same TypeInfo object at registration and
// at lookup.
std::unordered_map<const TypeInfo*, TypeMethods>& Tables() {
    static std::unordered_map<const TypeInfo*, TypeMethods> tables;
    return tables;
}

const MethodInfo* FindOwn(const TypeInfo& type, std::string_view name) {
    auto& tables = Tables();
    auto it = tables.find(&type);
    if (it == tables.end()) return nullptr;
    auto m = it->second.ByName.find(name);
    return m == it->second.ByName.end() ? nullptr : m->second;
}

}  // namespace

const char* MethodArgKindName(MethodArg::Kind kind) {
    switch (kind) {
        case MethodArg::Kind::None:
            return "nothing";
        case MethodArg::Kind::Bool:
            return "a bool";
        case MethodArg::Kind::Int:
            return "an int";
        case MethodArg::Kind::Float:
            return "a float";
        case MethodArg::Kind::String:
            return "a string";
        case MethodArg::Kind::Object:
            return "an object";
    }
    return "?";
}

namespace detail {

// The value of an int is included because the kind can be right and the range wrong: 3000000000
// for an int parameter gives "takes int, given an int (3000000000)".
std::string ArgMismatch(const MethodArg& arg, std::string_view expected) {
    std::string given = MethodArgKindName(arg.ArgKind);
    if (arg.ArgKind == MethodArg::Kind::Object && arg.ObjectValue)
        given += " (" + arg.ObjectValue.Type->Name() + ")";
    if (arg.ArgKind == MethodArg::Kind::Int) given += " (" + std::to_string(arg.IntValue) + ")";
    return "takes " + std::string(expected) + ", given " + given;
}

// `object.Type` must not be null; MethodParam<T*> checks it before calling.
void* ObjectAs(const MethodTarget& object, const std::type_info& type) {
    const TypeInfo* target = object.Type->FindAncestor(type);
    return target ? object.Type->Upcast(object.Object, *target) : nullptr;
}

}  // namespace detail

void MethodTable::Add(const TypeInfo& type, MethodInfo method) {
    if (!method.Call) throw std::logic_error("method " + method.Name + " of " + type.Name() + " has no call");
    TypeMethods& table = Tables()[&type];
    if (auto it = table.ByName.find(method.Name); it != table.ByName.end()) {
        // The same call pointer under the same name counts as the same method.
        if (it->second->Call == method.Call) return;  // registration functions may run again
        throw std::logic_error("method " + method.Name + " is registered twice on " + type.Name());
    }
    // Moved into place before indexing, because the key must view the stored name and not the
    // parameter's, which dies on return.
    table.InOrder.push_back(std::make_unique<MethodInfo>(std::move(method)));
    const MethodInfo* added = table.InOrder.back().get();
    table.ByName.emplace(added->Name, added);
}

// `declaring` is written only when a method is found.
const MethodInfo* MethodTable::Find(const TypeInfo& type, std::string_view name, const TypeInfo** declaring) {
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        if (const MethodInfo* m = FindOwn(*t, name)) {
            if (declaring) *declaring = t;
            return m;
        }
    }
    return nullptr;
}

// A base method is kept only if looking its name up from `type` leads back to it. If both a type
// and its base register Open, only the derived one is listed.
std::vector<const MethodInfo*> MethodTable::List(const TypeInfo& type) {
    std::vector<const MethodInfo*> out;
    auto& tables = Tables();
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        auto it = tables.find(t);
        if (it == tables.end()) continue;
        for (const auto& m : it->second.InOrder)
            if (Find(type, m->Name) == m.get()) out.push_back(m.get());  // skip hidden base methods
    }
    return out;
}

bool MethodTable::Invoke(const MethodTarget& target, std::string_view name, const MethodArg& arg,
                         std::string_view where) {
    std::string prefix = where.empty() ? std::string() : std::string(where) + ": ";
    if (!target.Object) {
        Log::Error("{}call \"{}\": the target is gone", prefix, name);
        return false;
    }
    if (!target.Type) {
        Log::Error("{}call \"{}\": the target's class is not a registered type", prefix, name);
        return false;
    }
    const TypeInfo* declaring = nullptr;
    const MethodInfo* method = Find(*target.Type, name, &declaring);
    if (!method) {
        Log::Error("{}call \"{}\": {} has no such method", prefix, name, target.Type->Name());
        return false;
    }
    // The erased call casts its void pointer straight to the declaring class, so the address must
    // first be adjusted to that base subobject, which may lie at an offset.
    std::string problem = method->Call(target.Type->Upcast(target.Object, *declaring), arg);
    if (!problem.empty()) {
        Log::Error("{}call \"{}\" on {}: {}", prefix, name, target.Type->Name(), problem);
        return false;
    }
    return true;
}

}  // namespace engine
