#pragma once
/// Registration of the content layer: the Asset root type and the JSON codecs of its reference
/// and value types (AssetRef, LayerMask, Texture, Sprite). Call once at start-up (and from test
/// fixtures); calling it again is harmless.

namespace engine {

void RegisterContentTypes();

}  // namespace engine
