/*
 * Keeps one TypeInfo per registered C++ type, linked to its registered base, and works on objects
 * through the function pointers stored at registration. Add fills in a TypeInfo and indexes it by
 * name and by type; lookups return null on a miss, while a conflicting registration throws.
 * Because a base must be registered before its derived types, the base links form a finite chain
 * that ancestry tests and upcasts walk. Clone builds on Create and CopyFields, and Fields creates
 * a sample object to learn a type's field list.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/reflect/Reflect.h"

#include "engine/reflect/detail/FieldSlots.h"

#include <set>

namespace engine {

// _destroy deletes through the registered type, so object must be its most-derived address. Type
// is read only for a non-null object, so an empty pointer may carry a null Type.
void ObjectDeleter::operator()(void* object) const {
    if (object) Type->_destroy(object);
}

namespace detail {
void ThrowNotDerived(const TypeInfo& type, const std::type_info& target) {
    throw std::logic_error("type " + type.Name() + " cannot be made as " + target.name() +
                           " (not derived from it, or the base lacks a virtual destructor)");
}
}  // namespace detail

ObjectPtr TypeInfo::Create() const {
    if (!_create)
        throw std::logic_error("type " + _name + " cannot be created (abstract or no default constructor)");
    // The deleter points back to this TypeInfo, which must therefore outlive the object.
    return ObjectPtr(_create(), ObjectDeleter{this});
}

bool TypeInfo::IsDerivedFrom(const TypeInfo& base) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == &base) return true;
    return false;
}

const TypeInfo* TypeInfo::FindAncestor(std::type_index type) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t->_type == type) return t;
    return nullptr;
}

void* TypeInfo::Upcast(void* object, const TypeInfo& base) const {
    if (!IsDerivedFrom(base))
        throw std::logic_error("type " + _name + " does not derive from " + base.Name());
    // Each step climbs one registered level, and the address may change on the way when a class
    // has several bases. The check above guarantees that the loop meets base before t runs out.
    for (const TypeInfo* t = this; t != &base; t = t->_base) object = t->_toBase(object);
    return object;
}

void TypeInfo::CopyFields(const void* from, void* to) const {
    detail::CopyRecord(_recordOps, from, to);
}

ObjectPtr TypeInfo::Clone(const void* from) const {
    ObjectPtr copy = Create();
    CopyFields(from, copy.get());
    return copy;
}

const std::vector<FieldInfo>& TypeInfo::Fields() const {
    if (_fields) return *_fields;
    auto fields = std::make_unique<std::vector<FieldInfo>>();
    if (CanCreate()) {
        ObjectPtr sample = Create();
        std::set<std::string> seen;
        for (detail::FieldSlot& slot : detail::CollectFields(_recordOps, sample.get())) {
            if (!seen.insert(slot.Name).second)
                throw std::logic_error("type " + _name + " declares field \"" + slot.Name + "\" twice");
            fields->push_back({std::move(slot.Name), slot.Kind});
        }
    }
    // Stored only once complete, so if a duplicate name throws, the next call starts over instead
    // of returning a partial list.
    _fields = std::move(fields);
    return *_fields;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, const std::type_info* base,
                                  const Entry& e) {
    // Turns away qualified names such as "game::Rifle".
    if (name.empty() || name.find(':') != std::string::npos || name.find(' ') != std::string::npos)
        throw std::logic_error("type name \"" + name + "\" is not a plain class name");
    const TypeInfo* baseInfo = nullptr;
    // Resolved before the repeat check below, which compares base pointers.
    if (base) {
        baseInfo = FindByType(*base);
        if (!baseInfo)
            throw std::logic_error("type " + name + ": register its base " + base->name() + " first");
    }
    if (const TypeInfo* existing = FindByType(type)) {
        if (existing->Name() == name && existing->Base() == baseInfo) return *existing;
        throw std::logic_error("type " + name + " is already registered as " + existing->Name() +
                               (existing->Base() ? " : " + existing->Base()->Name() : std::string()));
    }
    // The checks all come before the first insertion, so a rejected registration leaves the
    // registry as it was.
    if (Find(name)) throw std::logic_error("type name " + name + " is already taken by another type");

    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(std::move(name), type));
    info->_base = baseInfo;
    info->_polymorphic = e.Polymorphic;
    info->_create = e.Create;
    info->_destroy = e.Destroy;
    info->_toBase = e.ToBase;
    info->_recordOps = e.Ops;
    const TypeInfo* added = info.get();
    _types.push_back(std::move(info));
    _order.push_back(added);
    // The key is a string_view, so it must refer to the name stored in the TypeInfo; the parameter
    // has been moved from.
    _byName.emplace(added->Name(), added);
    _byType.emplace(type, added);
    return *added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// A base precedes the types derived from it in the result, since _order follows registration.
std::vector<const TypeInfo*> TypeRegistry::DerivedOf(const TypeInfo& base) const {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : _order)
        if (t != &base && t->IsDerivedFrom(base)) out.push_back(t);
    return out;
}

}  // namespace engine
