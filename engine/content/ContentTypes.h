#pragma once
/// Registration of the content layer: the Asset root type, the scene's Object, GameObject and
/// Component types (so content can name them and call their methods), the camera and audio
/// types, and the JSON codecs of the reference and value types (AssetRef, ObjRef, callback
/// arguments, LayerMask, Texture, Sprite, AudioClip). Call once at start-up (and from test fixtures) before
/// registering game types; calling it again is harmless.

namespace engine {

void RegisterContentTypes();

}  // namespace engine
