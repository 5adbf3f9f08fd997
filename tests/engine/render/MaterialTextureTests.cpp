// Content materials with texture properties beside the main one: each named slot gets its file,
// offset and scale, the main texture keeps its own, and materials that differ only there are not
// shared.
#include "../content/SceneContentSupport.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using namespace content_test;

namespace {

using MaterialTextures = SceneContentTest;

TEST_F(MaterialTextures, NamedTexturesFromContentFillTheirOwnSlots) {
    Files.Write("Beam.json", R"({"name": "Beam", "components": [{"$type": "MeshRenderer", "Material": {
        "MainTexture": "Images/Beam.png", "TextureScale": [2, 1],
        "Textures": [{"Name": "_Noise", "File": "Images/Noise.png", "Offset": [0.5, 0], "Scale": [4, 3]},
                     {"Name": "_Mask", "File": "Images/Mask.png"}]}}]})");
    // The same main texture and scale as Beam, so the Textures list is all that sets the two
    // materials apart.
    Files.Write("Plain.json", R"({"name": "Plain", "components": [{"$type": "MeshRenderer", "Material": {
        "MainTexture": "Images/Beam.png", "TextureScale": [2, 1]}}]})");
    // Capturing starts before the loads, so that errors logged while the templates are read are
    // seen.
    LogCapture log;
    const ObjRef<GameObject> beam = Content::LoadTemplate("Beam");
    const ObjRef<GameObject> plain = Content::LoadTemplate("Plain");
    ASSERT_TRUE(beam);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    const std::shared_ptr<Material>& material = beam->GetComponent<MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(material->MainTexture().File.path, "Images/Beam.png");
    // The main texture answers to the name _MainTex here, and its scale is untouched by the [4, 3]
    // given for _Noise.
    EXPECT_EQ(material->GetTextureScale("_MainTex"), glm::vec2(2, 1));
    const Material::TextureSlot* noise = material->FindTexture("_Noise");
    // FindTexture returns null for a name without a slot, so the test has to stop before reading
    // through the pointer.
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->File.path, "Images/Noise.png");
    EXPECT_EQ(noise->Offset, glm::vec2(0.5f, 0));
    EXPECT_EQ(noise->Scale, glm::vec2(4, 3));
    ASSERT_NE(material->FindTexture("_Mask"), nullptr);
    // The JSON gives _Mask no scale, so this is the default of 1 on both axes.
    EXPECT_EQ(material->GetTextureScale("_Mask"), glm::vec2(1, 1));

    const std::shared_ptr<Material>& other = plain->GetComponent<MeshRenderer>()->SharedMaterial();
    // Compares the pointers: had the two been given one shared material, Beam's _Noise would show
    // up on Plain as well.
    EXPECT_NE(other, material);
    EXPECT_EQ(other->FindTexture("_Noise"), nullptr);
}

}  // namespace
