#pragma once
/// RefComponent<T> joins the type registry the first time a component of type T adds its
/// reference record, so that dumps show where each entity leads back to ({"$obj", "$comp"}).
/// Registering there rather than at start-up covers every T without a list to keep.
#include "engine/content/ObjRefCodec.h"
#include "engine/ecs/EcsPool.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/ecs/EcsComponents.h"

#include <string>
#include <typeinfo>

namespace game {

namespace detail {
/// What RefComponent<T> and ObjRef<T> messages call T: its registered name, else the class name
/// without namespaces as the dump writes an unregistered pool's type.
std::string RefTargetName(const std::type_info& target, const engine::IEcsPool& refPool);
/// "RefComponent<" + RefTargetName + ">"; when another type holds that name already, the
/// qualified class name ("RefComponent<game.Vehicle>"). Throws std::logic_error when both are taken.
std::string FreeRefComponentName(const std::type_info& target, const engine::IEcsPool& refPool);
}  // namespace detail

/// Registers RefComponent<T> (once per T; later calls return at once) and, if nothing has yet,
/// the codec of ObjRef<T> fields, so that its Value can be written. `refPool` is the world's
/// pool of RefComponent<T>.
template <class T>
void RegisterRefComponentType(const engine::IEcsPool& refPool) {
    static const bool registered = [&refPool] {
        auto& registry = engine::TypeRegistry::Instance();
        if (!registry.FindByType<RefComponent<T>>())
            registry.Register<RefComponent<T>>(detail::FreeRefComponentName(typeid(T), refPool));
        if (!engine::FindObjRefLeaf(typeid(engine::ObjRef<T>)))
            engine::RegisterObjRefCodec<T>(detail::RefTargetName(typeid(T), refPool));
        return true;
    }();
    (void)registered;
}

}  // namespace game
