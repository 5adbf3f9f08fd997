#include "engine/content/ContentTypes.h"

#include "engine/content/Asset.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void RegisterAssetRefCodec();
void RegisterLayerMaskCodec();
void RegisterMediaCodecs();

void RegisterContentTypes() {
    ENGINE_REGISTER_ROOT(Asset);
    RegisterAssetRefCodec();
    RegisterLayerMaskCodec();
    RegisterMediaCodecs();
}

}  // namespace engine
