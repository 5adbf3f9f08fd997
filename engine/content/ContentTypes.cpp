/*
 * Fills the type registry with the engine's own object, component and asset types and adds the
 * codecs for values that are not plain fields. One start-up function does it in sequence: root
 * types and scene objects first, then the components area by area, then codecs and the types that
 * other modules register through functions of their own. What it registers is what the cloning and
 * validation code later finds when it asks for the type of an object. A small look-up beside it
 * turns a live component into a name for messages.
 */
#include "engine/content/ContentTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/content/CallbackList.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/detail/CallArgCodec.h"
#include "engine/destruction/Breakable.h"
#include "engine/ecs/EcsPackedEntityCodec.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UITypes.h"

namespace engine {

// These are declared here by hand and called at the end of RegisterContentTypes, so a change to
// one of their signatures must be repeated here.
void RegisterAssetRefCodec();
void RegisterLayerMaskCodec();
void RegisterMediaCodecs();
void RegisterNavTypes();
void RegisterKitTypes();

// Prefers the registered name and falls back to the component's own TypeName when the registry
// does not know its class, so a message can still name an unregistered component.
std::string ComponentTypeName(const Component& component) {
    const TypeInfo* type = TypeOf(component);
    return type ? type->Name() : component.TypeName();
}

// A base is listed ahead of the types that name it: Object before Component, Renderer before
// MeshRenderer, Collider before BoxCollider. Keep that order when adding a type.
void RegisterContentTypes() {
    ENGINE_REGISTER_ROOT(Asset);
    ENGINE_REGISTER_ROOT(Object);
    ENGINE_REGISTER_TYPE(GameObject, Object);
    ENGINE_REGISTER_TYPE(Component, Object);
    // A field that refers to an object needs a codec for its exact reference type. These four
    // cover the general scene types; Camera gets its own below, beside its component.
    RegisterObjRefCodec<Object>("Object");
    RegisterObjRefCodec<GameObject>("GameObject");
    RegisterObjRefCodec<Transform>("Transform");
    RegisterObjRefCodec<Component>("Component");
    // Methods are listed one by one: SetActive belongs to the object and SetEnabled to the
    // component, so each is registered on the class that declares it.
    ENGINE_METHOD(GameObject, SetActive);
    ENGINE_METHOD(Component, SetEnabled);
    ENGINE_REGISTER_ROOT(ViewportRect);
    RegisterComponent<Camera, Component>("Camera");
    RegisterObjRefCodec<Camera>("Camera");
    // Plain settings records such as this one are registered as roots because they derive from
    // neither Object nor Asset here.
    ENGINE_REGISTER_ROOT(MaterialSettings);
    RegisterComponent<Renderer, Component>("Renderer");
    RegisterComponent<MeshRenderer, Renderer>("MeshRenderer");
    RegisterComponent<LineRenderer, Renderer>("LineRenderer");
    RegisterComponent<ParticleSystem, Renderer>("ParticleSystem");
    RegisterComponent<TrailRenderer, Renderer>("TrailRenderer");
    RegisterComponent<MeshFilter, Component>("MeshFilter");
    RegisterComponent<Light, Component>("Light");
    RegisterComponent<RenderEnvironment, Component>("RenderEnvironment");
    RegisterComponent<Outline, Component>("Outline");
    ENGINE_REGISTER_TYPE(QualitySettings, Asset);
    RegisterComponent<DollyPath, Component>("DollyPath");
    RegisterComponent<VirtualCamera, Component>("VirtualCamera");
    RegisterComponent<CameraBrain, Component>("CameraBrain");
    ENGINE_REGISTER_TYPE(AudioMixer, Asset);
    ENGINE_REGISTER_TYPE(AudioMixerGroup, Asset);
    RegisterComponent<Animator, Component>("Animator");
    RegisterComponent<AudioSource, Component>("AudioSource");
    RegisterComponent<AudioListener, Component>("AudioListener");
    ENGINE_REGISTER_ROOT(PhysicMaterial);
    RegisterComponent<Rigidbody, Component>("Rigidbody");
    RegisterComponent<Collider, Component>("Collider");
    RegisterComponent<BoxCollider, Collider>("BoxCollider");
    RegisterComponent<SphereCollider, Collider>("SphereCollider");
    RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterComponent<MeshCollider, Collider>("MeshCollider");
    ENGINE_REGISTER_ROOT(WheelFriction);
    ENGINE_REGISTER_ROOT(WheelSuspension);
    RegisterComponent<WheelCollider, Component>("WheelCollider");
    RegisterComponent<CharacterJoint, Component>("CharacterJoint");
    RegisterComponent<FixedJoint, Component>("FixedJoint");
    RegisterComponent<SpringJoint, Component>("SpringJoint");
    RegisterComponent<Breakable, Component>("Breakable");
    RegisterComponent<FragmentFade, Component>("FragmentFade");

    // From here on come the codecs and the types kept by other modules. The callback argument
    // codec is given ObjRef<Object> as its reference type, so an argument can name an object of
    // whatever class.
    RegisterAssetRefCodec();
    detail::RegisterCallArgCodec<ObjRef<Object>>("CallArg");
    RegisterLayerMaskCodec();
    RegisterMediaCodecs();
    RegisterAudioClipCodec();
    RegisterEcsPackedEntityCodecs();
    RegisterUITypes();
    RegisterNavTypes();
    RegisterKitTypes();
}

}  // namespace engine
