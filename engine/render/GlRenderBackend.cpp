/*
 * Draws a frame's camera passes and UI with OpenGL and shows them in the window. DrawFrame picks
 * the framebuffer, runs Draw for each pass in list order, then DrawUI, keeps a copy of the picture
 * when asked, and swaps. Within a pass the shadow map comes first, then opaque meshes, outlines,
 * transparent meshes, and lines and particles. GL objects for meshes, textures and render targets
 * are made on first use and cached in State, next to the program last bound. The window's GL
 * context has to be current for these calls.
 */
#include <epoxy/gl.h>

#include "engine/render/GlRenderBackend.h"

#include "engine/content/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlWindow.h"

#include <stb_image.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Lighting and fog are worked out per vertex: software GL shades pixels on every core but the
// pixel count is what costs, so the pixel shaders stay short. Two programs: untextured draws get
// their finished colour per vertex and a pixel shader that only writes it (fewer values to
// interpolate, nothing to sample); textured ones multiply the texture in per pixel. Each has a
// shadowed form for passes with the sun's shadow map: the sun's share of the colour comes apart
// per vertex and the pixel shader takes away what the map says is in shadow.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;  // rows of the affine model matrix
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uViewProjection;
uniform vec4 uViewDepth;  // the view matrix's depth row
uniform float uExtrude;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec4 uColor;
uniform vec3 uFogColor;
#if SHADOWED
uniform mat4 uShadowMatrix;        // world to the shadow map's texture coordinates and depth
uniform float uShadowNormalOffset; // metres along the normal the map is read from
out vec4 vShadow;                  // xyz: where in the map; w: the view depth
out vec3 vSun;                     // the sun's share of the colour
#endif
#if TEXTURED
uniform int uPortal;  // a portal's surface: the vertex colour's red and green shift the picture
out vec2 vUv;
out vec4 vTint;     // colour, light and fog share, multiplied by the texture
out vec3 vFogPart;  // fog colour added on top
out vec2 vRipple;
#else
out vec4 vColor;
#endif
void main() {
    vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
    vec4 p = vec4(aPosition, 1.0);
    vec4 world = vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
    world.xyz += n * uExtrude;
    gl_Position = uViewProjection * world;
    float facing = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = uLit == 1 ? uAmbient : vec3(1.0);
    vec3 sun = uLit == 1 ? uLightColor * facing : vec3(0.0);
    float viewDepth = dot(uViewDepth, world);
    float fog = uFog == 1 ? clamp((uFogRange.y - viewDepth) / (uFogRange.y - uFogRange.x), 0.0, 1.0) : 1.0;
#if TEXTURED
    vec4 c = uPortal == 1 ? uColor : uColor * aColor;
    vRipple = uPortal == 1 ? aColor.rg : vec2(0.0);
#else
    vec4 c = uColor * aColor;
#endif
#if SHADOWED
    // Read the map a little off the surface, more where the light grazes it.
    vec3 lifted = world.xyz + n * (uShadowNormalOffset * (1.5 - facing));
    vShadow = vec4((uShadowMatrix * vec4(lifted, 1.0)).xyz, viewDepth);
    vSun = c.rgb * sun * fog;
    vec3 light = ambient;
#else
    vec3 light = ambient + sun;
#endif
#if TEXTURED
    vUv = aUv;
    vTint = vec4(c.rgb * light * fog, c.a);
    vFogPart = uFogColor * (1.0 - fog);
#else
    vColor = vec4(mix(uFogColor, c.rgb * light, fog), c.a);
#endif
}
)";

// In the shadowed form the sun's share arrives apart as vSun and is scaled by Sunlit before it is
// added, so shadow does not darken the ambient light. Sunlit averages neighbours through their
// difference: with a left pixel reading 1 and a right one 0 the difference is -1, so the left
// makes 1 - 0.5 and the right 0 + 0.5. With uRound the alpha falls from 1 at uv (0.5, 0.5) to 0
// half a unit away, a soft disc. Fog colour is added last so that the texture does not tint it.
const char* kFragmentShader = R"(
#if SHADOWED
in vec4 vShadow;
in vec3 vSun;
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadowFade;  // x: view depth where shadows end; y: 1 / the depth they fade over; z: a texel
#ifdef GL_ARB_derivative_control
#define ACROSS_X dFdxFine
#define ACROSS_Y dFdyFine
#else
#define ACROSS_X dFdx
#define ACROSS_Y dFdy
#endif
// Four filtered reads (each weighs 2x2 texels) half a texel apart make a 3x3 texel tent, so edges
// are soft. Each pixel of a 2x2 quad makes one of the reads and the quad shares them through the
// differences between neighbours: the tent for the price of one read a pixel.
float Sunlit() {
    vec3 at = vec3(vShadow.xy, min(vShadow.z, 1.0));
    vec2 corner = mod(floor(gl_FragCoord.xy), 2.0);
    float own = texture(uShadowMap, at + vec3((corner - 0.5) * uShadowFade.z, 0.0));
    float row = own + ACROSS_X(own) * (0.5 - corner.x);
    float lit = clamp(row + ACROSS_Y(row) * (0.5 - corner.y), 0.0, 1.0);
    float fade = clamp((uShadowFade.x - vShadow.w) * uShadowFade.y, 0.0, 1.0);
    return mix(1.0, lit, fade);
}
#endif
#if TEXTURED
in vec2 vUv;
in vec4 vTint;
in vec3 vFogPart;
uniform sampler2D uTexture;
uniform vec4 uTextureST;
uniform int uRound;
uniform int uAlphaTexture;
uniform int uTextured;
uniform int uPortal;
uniform vec4 uViewport;  // the pass's viewport in pixels: x, y, width, height
in vec2 vRipple;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 c = vTint;
#if SHADOWED
    c.rgb += vSun * Sunlit();
#endif
    if (uTextured == 1) {
        // A portal shows its partner's picture where the viewer sees it on the screen, so that the
        // picture, taken from the viewer's place behind the partner, lines up with the world.
        vec2 uv = uPortal == 1 ? (gl_FragCoord.xy - uViewport.xy) / uViewport.zw + vRipple
                               : vUv * uTextureST.xy + uTextureST.zw;
        vec4 t = texture(uTexture, uv);
        c *= uAlphaTexture == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t;
    }
    if (uRound == 1) c.a *= clamp(1.0 - length(vUv - vec2(0.5)) * 2.0, 0.0, 1.0);
    c.rgb += vFogPart;
    fragColor = c;
#else
    fragColor = vColor;
#if SHADOWED
    fragColor.rgb += vSun * Sunlit();
#endif
#endif
}
)";

// Builds one shader variant from five source parts. The version line has to be first, and the
// extension line has to come before any ordinary code. TEXTURED and SHADOWED are defined in both
// states, as 0 or 1, because GLSL does not take an undefined name in an #if as 0.
GLuint Compile(GLenum type, const char* source, bool textured, bool shadowed) {
    // Exact differences between neighbouring pixels where the driver offers them (the soft
    // shadow's shared reads); coarse ones elsewhere.
    const char* parts[5] = {
        "#version 330 core\n",
        type == GL_FRAGMENT_SHADER ? "#extension GL_ARB_derivative_control : enable\n" : "",
        textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n",
        shadowed ? "#define SHADOWED 1\n" : "#define SHADOWED 0\n", source};
    return CompileGlShader(type, parts, 5, "GlRenderBackend");
}

// Below this many opaque draws a pass has too little work to split.
constexpr size_t kOverlapDraws = 64;
// Lit surfaces read the shadow map this many texels off along their normals (more at grazing
// light), so that they never find themselves in the map in front of themselves.
constexpr float kNormalOffsetTexels = 1.0f;
// Shadows fade out over this last share of the shadow distance instead of ending in a line.
constexpr float kShadowFadeShare = 0.1f;

// The buffers made from one mesh. Source is weak, so the cache does not keep a mesh alive; Version
// is the mesh version last uploaded.
struct GpuMesh {
    std::weak_ptr<const Mesh> Source;
    uint64_t Version = 0;
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    GLsizei IndexCount = 0;
};

struct GpuTarget {
    GLuint Fbo = 0, Color = 0, Depth = 0;
    int Width = 0, Height = 0;
};

// Interleaved without gaps, 48 bytes in all. Upload passes the byte offsets 0, 12, 24 and 32 as
// plain numbers, so a change of order or type here has to be made there too.
struct Vertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    glm::vec2 Uv;
    glm::vec4 Color;
};

// The model matrix's three top rows (the last is always 0 0 0 1) and the normal matrix.
struct Instance {
    // SetInstanceAttributes works out its offsets from this layout: the rows at bytes 0, 16 and
    // 32, the normal vectors at 48, 60 and 72. N0 to N2 are the columns of the normal matrix,
    // since the shader builds its mat3 from columns.
    glm::vec4 Row0, Row1, Row2;
    glm::vec3 N0, N1, N2;
};

// One linked program and where its uniforms are; the untextured one lacks the texture's, the
// unshadowed one the shadow map's.
struct Program {
    GLuint Id = 0;
    bool Textured = false;
    // glGetUniformLocation gives -1 for a uniform the variant does not have, and GL ignores writes
    // to -1, so shared code can set uniforms without asking which program has them.
    GLint uViewProjection = -1, uViewDepth = -1, uExtrude = -1, uTexture = -1, uTextureST = -1, uColor = -1,
          uLit = -1, uRound = -1, uAlphaTexture = -1, uTextured = -1, uPortal = -1, uViewport = -1, uLightDirection = -1, uLightColor = -1,
          uAmbient = -1, uFog = -1, uFogColor = -1, uFogRange = -1, uShadowMatrix = -1,
          uShadowNormalOffset = -1, uShadowMap = -1, uShadowFade = -1;
};

// The shadow map is read through its own texture unit, beside the material's texture.
constexpr GLint kShadowUnit = 1;

Program Link(bool textured, bool shadowed) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, textured, shadowed);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, textured, shadowed);
    Program p;
    p.Textured = textured;
    p.Id = LinkGlProgram(vs, fs, "GlRenderBackend: the shader program does not link");
    const auto loc = [&](const char* name) { return glGetUniformLocation(p.Id, name); };
    p.uViewProjection = loc("uViewProjection");
    p.uViewDepth = loc("uViewDepth");
    p.uExtrude = loc("uExtrude");
    p.uTexture = loc("uTexture");
    p.uTextureST = loc("uTextureST");
    p.uColor = loc("uColor");
    p.uLit = loc("uLit");
    p.uRound = loc("uRound");
    p.uAlphaTexture = loc("uAlphaTexture");
    p.uTextured = loc("uTextured");
    p.uPortal = loc("uPortal");
    p.uViewport = loc("uViewport");
    p.uLightDirection = loc("uLightDirection");
    p.uLightColor = loc("uLightColor");
    p.uAmbient = loc("uAmbient");
    p.uFog = loc("uFog");
    p.uFogColor = loc("uFogColor");
    p.uFogRange = loc("uFogRange");
    p.uShadowMatrix = loc("uShadowMatrix");
    p.uShadowNormalOffset = loc("uShadowNormalOffset");
    p.uShadowMap = loc("uShadowMap");
    p.uShadowFade = loc("uShadowFade");
    // glUniform calls act on the bound program, so it is bound first. The two samplers differ in
    // type, and GL refuses to draw when such samplers point to the same unit, as they would with
    // the default of 0.
    glUseProgram(p.Id);
    glUniform1i(p.uTexture, 0);
    glUniform1i(p.uShadowMap, kShadowUnit);
    return p;
}

}  // namespace

struct GlRenderBackend::State {
    SdlWindow* Window = nullptr;
    Program Flat, Textured, FlatShadowed, TexturedShadowed;
    Program* Current = nullptr;
    std::unique_ptr<GlShadowMap> Shadows;
    bool PassShadowed = false;  // the pass being drawn has a shadow map bound
    GLuint InstanceVbo = 0;
    GLuint DynamicVao = 0, DynamicVbo = 0;
    GLuint White = 0, Magenta = 0, Font = 0;
    std::unordered_map<const Mesh*, GpuMesh> Meshes;
    // From content path to GL name. Paths that failed to load map to Magenta, so several entries
    // can share that name.
    std::unordered_map<std::string, GLuint> Textures;
    std::unordered_map<GLuint, glm::ivec2> TextureSizes;
    std::unordered_map<uint64_t, GpuTarget> Targets;
    GpuTarget Screen;      // used only when the resolution differs from the window's
    GLuint ScreenFbo = 0;  // where screen cameras draw this frame: 0 is the window itself
    bool KeepPicture = false;
    PixelImage Picture;
    std::vector<Instance> Instances;
    int DrawCalls = 0;
    int LastDrawCalls = 0;
    int64_t Frames = 0;

    // Leaves the new texture bound, and callers rely on it: FileTexture builds mipmaps and
    // Allocate changes the wrapping right afterwards. A null rgba only reserves storage, as for a
    // render target. The filters set here use no mipmaps, so the texture can be sampled without
    // them.
    GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool smooth) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return tex;
    }

    // Returns the GL texture of a content file, loading it on the first request. An empty
    // reference gives White, which SetMaterial and DrawUI compare against to mean no texture.
    GLuint FileTexture(const Texture& texture) {
        if (texture.IsEmpty()) return White;
        const auto it = Textures.find(texture.path);
        if (it != Textures.end()) return it->second;
        GLuint tex = Magenta;
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = nullptr;
        std::string bytes, problem;
        if (ReadContentBytes(texture.path, bytes, problem) == ContentFileStatus::Ok) {
            // The last argument asks for four channels whatever the file has, which matches the
            // RGBA upload and the 4 bytes per pixel below. The length is limited because the
            // decoder takes an int.
            pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                           static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)), &w,
                                           &h, &channels, 4);
            if (!pixels) problem = "is not an image";
        }
        if (pixels) {
            // Images are stored top row first; textures here have v = 0 at the bottom.
            std::vector<uint8_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            for (int y = 0; y < h; ++y)
                std::memcpy(&flipped[static_cast<size_t>(y) * w * 4],
                            pixels + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4);
            stbi_image_free(pixels);
            tex = MakeTexture(w, h, flipped.data(), true);
            TextureSizes[tex] = {w, h};
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            Log::Warning("Texture '{}' {}; drawn magenta", texture.path, problem);
        }
        // Failures are stored as well, so a bad path is read and logged once and not on every
        // draw.
        Textures.emplace(texture.path, tex);
        return tex;
    }

    // Drawing into a render texture and reading it both come through here, so either can be the
    // first to allocate it. References into the map stay valid when it grows.
    GpuTarget& Target(const RenderTexture& rt) {
        GpuTarget& t = Targets[rt.Id()];
        if (t.Fbo == 0) Allocate(t, rt.Width(), rt.Height(), rt.DepthBits() > 0);
        return t;
    }

    // Releases what the target held and builds it anew, so DrawFrame can call it again for another
    // size. It leaves the new framebuffer bound.
    void Allocate(GpuTarget& t, int w, int h, bool depth) {
        Free(t);
        t.Width = w;
        t.Height = h;
        glGenFramebuffers(1, &t.Fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
        t.Color = MakeTexture(w, h, nullptr, true);
        // MakeTexture sets repeat. A rendered picture is clamped instead, so that filtering at one
        // edge does not blend in the opposite one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Color, 0);
        // Without a depth attachment the depth test passes for everything, so such a target shows
        // its draws in plain drawing order.
        if (depth) {
            glGenRenderbuffers(1, &t.Depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.Depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.Depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("GlRenderBackend: a {}x{} render target is incomplete", w, h);
    }

    // Resets the struct too, so a second Free does nothing and Target sees an Fbo of 0 and
    // allocates again.
    static void Free(GpuTarget& t) {
        if (t.Fbo) glDeleteFramebuffers(1, &t.Fbo);
        if (t.Color) glDeleteTextures(1, &t.Color);
        if (t.Depth) glDeleteRenderbuffers(1, &t.Depth);
        t = {};
    }

    GLuint TextureOf(const Material::TextureSlot& slot) {
        if (slot.Render) return Target(*slot.Render).Color;
        return FileTexture(slot.File);
    }

    // Records in the bound vertex array where the instance data lies, reading from the buffer
    // bound to GL_ARRAY_BUFFER at that moment; Upload binds both first. Divisor 1 moves to the
    // next element once per instance instead of once per vertex.
    static void SetInstanceAttributes() {
        for (int i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<size_t>(i)));
            glVertexAttribDivisor(4 + i, 1);
        }
        for (int i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(7 + i);
            glVertexAttribPointer(
                7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(sizeof(glm::vec4) * 3 + sizeof(glm::vec3) * static_cast<size_t>(i)));
            glVertexAttribDivisor(7 + i, 1);
        }
    }

    // Skips the bind when Current already names the program. Null means unknown and forces a bind,
    // so Current has to be cleared whenever other code may have bound a program.
    void Use(Program& p) {
        if (Current == &p) return;
        glUseProgram(p.Id);
        Current = &p;
    }

    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& g = Meshes[mesh.get()];
        // A new mesh can get the address of a destroyed one, and even the same version number. The
        // key then matches an entry holding the wrong data, which comparing the owners shows.
        const bool stale = g.Source.expired() || g.Source.lock() != mesh;
        if (g.Vao && !stale && g.Version == mesh->Version()) return g;
        if (!g.Vao) {
            glGenVertexArrays(1, &g.Vao);
            glGenBuffers(1, &g.Vbo);
            glGenBuffers(1, &g.Ibo);
        }
        g.Source = mesh;
        g.Version = mesh->Version();
        // Data missing for a vertex gets a default: normal up, uv 0, colour white. Short or empty
        // arrays are thus not read past their end, and white leaves the material's colour
        // unchanged in the shader's product.
        std::vector<Vertex> vertices(mesh->vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].Position = mesh->vertices[i];
            vertices[i].Normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
            vertices[i].Uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0);
            vertices[i].Color = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1);
        }
        // Bad indices would read outside the buffer: they are dropped (whole triangles).
        std::vector<GLuint> indices;
        indices.reserve(mesh->triangles.size());
        // The test on i + 2 drops a trailing incomplete triangle: of 7 indices, the triangles at 0
        // and 3 are used and the last index is not.
        for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k) {
                const int32_t index = mesh->triangles[i + k];
                ok = ok && index >= 0 && static_cast<size_t>(index) < vertices.size();
            }
            if (ok)
                for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<GLuint>(mesh->triangles[i + k]));
        }
        g.IndexCount = static_cast<GLsizei>(indices.size());
        glBindVertexArray(g.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(32));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        // An attribute pointer keeps the buffer that was bound when it was set. The instance
        // attributes of every mesh point at this one shared buffer, so a draw only refills it and
        // needs no new setup.
        glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
        SetInstanceAttributes();
        glBindVertexArray(0);
        return g;
    }

    // Frees GL objects whose engine side is gone. Render targets go by the ids reported as
    // released; an id for which nothing was allocated here has no entry and is skipped.
    void ForgetGoneResources() {
        for (uint64_t id : RenderTexture::TakeReleasedIds()) {
            const auto it = Targets.find(id);
            if (it == Targets.end()) continue;
            Free(it->second);
            Targets.erase(it);
        }
        // Gone meshes are swept on every 300th frame, about every five seconds at 60 frames a
        // second, since the sweep walks the whole cache. Until then an expired entry only holds
        // its buffers; Upload does not take it for valid.
        if (Frames % 300 != 0) return;
        for (auto it = Meshes.begin(); it != Meshes.end();) {
            if (it->second.Source.expired()) {
                glDeleteVertexArrays(1, &it->second.Vao);
                glDeleteBuffers(1, &it->second.Vbo);
                glDeleteBuffers(1, &it->second.Ibo);
                it = Meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Picks the program too: a round particle needs the uv even without a texture, and only lit
    // draws in a pass with a shadow map read it.
    void SetMaterial(const Material& m, bool lit, bool round = false, bool receivesShadows = false) {
        const Material::TextureSlot& main = m.MainTexture();
        const GLuint texture = TextureOf(main);
        const bool textured = texture != White;
        const bool shaded = lit && !m.Unlit;
        // All three have to hold: the surface is lit, this pass has a map bound, and the draw is
        // marked as receiving shadows. Lines and particles come with lit false and so do not read
        // the map.
        const bool shadowed = shaded && PassShadowed && receivesShadows;
        if (textured || round)
            Use(shadowed ? TexturedShadowed : Textured);
        else
            Use(shadowed ? FlatShadowed : Flat);
        if (Current->Textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(Current->uTextured, textured ? 1 : 0);
            glUniform4f(Current->uTextureST, main.Scale.x, main.Scale.y, main.Offset.x, main.Offset.y);
            glUniform1i(Current->uRound, round ? 1 : 0);
            glUniform1i(Current->uPortal, m.PortalSurface ? 1 : 0);
        }
        const Color c = m.GetColor();
        glUniform4f(Current->uColor, c.r, c.g, c.b, c.a);
        glUniform1i(Current->uLit, shaded ? 1 : 0);
    }

    // Uniform values belong to each program, and SetMaterial can pick any of the four during the
    // pass, so all of them get the pass's values here. PassShadowed has to be decided, and the
    // shadow map drawn, before this runs.
    void SetPassUniforms(const CameraPass& pass) {
        const glm::mat4 vp = pass.Projection * pass.View;
        // The dot product of this row with a world point is its depth along the camera's forward,
        // which the shader needs for fog and for fading shadows.
        const glm::vec4 depthRow = glm::row(pass.View, 2);
        // Normalizing a zero vector gives NaN, so a light without a direction shines straight down
        // instead.
        const glm::vec3 dir = glm::length(pass.Light.Direction) > 0 ? glm::normalize(pass.Light.Direction)
                                                                    : glm::vec3(0, -1, 0);
        for (Program* p : {&Flat, &Textured, &FlatShadowed, &TexturedShadowed}) {
            Use(*p);
            glUniformMatrix4fv(p->uViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
            glUniform4fv(p->uViewDepth, 1, glm::value_ptr(depthRow));
            glUniform3fv(p->uLightDirection, 1, glm::value_ptr(dir));
            glUniform3fv(p->uLightColor, 1, glm::value_ptr(pass.Light.Color));
            glUniform3fv(p->uAmbient, 1, glm::value_ptr(pass.Light.Ambient));
            glUniform1i(p->uFog, pass.Light.Fog ? 1 : 0);
            glUniform3fv(p->uFogColor, 1, glm::value_ptr(pass.Light.FogColor));
            glUniform2f(p->uFogRange, pass.Light.FogStart, pass.Light.FogEnd);
            glUniform1f(p->uExtrude, 0.0f);
            if (p->Textured)
                glUniform4f(p->uViewport, pass.Viewport.X, pass.Viewport.Y, std::max(pass.Viewport.Width, 1.0f),
                            std::max(pass.Viewport.Height, 1.0f));
        }
        if (PassShadowed) {
            // Clip space to the map's texture coordinates and depth, 0..1.
            const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                        glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
            // Clip values -1, 0 and 1 become 0, 0.5 and 1. The vertex shader takes xyz without
            // dividing by w, so LightViewProjection has to keep w at 1, as an orthographic
            // projection does.
            const glm::mat4 shadowMatrix = toTexture * pass.Shadows.LightViewProjection;
            const ShadowState& sh = pass.Shadows;
            // With a distance of 50 the fade is 5 deep and its reciprocal 0.2. At view depth 48
            // the shader gets (50 - 48) * 0.2 = 0.4, so a shadow there has 40 percent of its
            // strength. The lower limit keeps the reciprocal finite for a tiny distance.
            const float fade = std::max(sh.Distance * kShadowFadeShare, 1e-3f);
            for (Program* p : {&FlatShadowed, &TexturedShadowed}) {
                Use(*p);
                glUniformMatrix4fv(p->uShadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
                glUniform1f(p->uShadowNormalOffset, sh.TexelSize * kNormalOffsetTexels);
                glUniform3f(p->uShadowFade, sh.Distance, 1.0f / fade,
                            1.0f / static_cast<float>(sh.Resolution));
            }
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, Shadows->Texture());
            // Texture uploads bind to whichever unit is active; left on the shadow unit, they
            // would replace the map there.
            glActiveTexture(GL_TEXTURE0);
        }
        for (Program* p : {&Textured, &TexturedShadowed}) {
            Use(*p);
            glUniform1i(p->uRound, 0);
            glUniform1i(p->uAlphaTexture, 0);
            glUniform1i(p->uPortal, 0);
        }
    }

    // The pass's casters into the shadow map, one instanced call per mesh (materials do not
    // matter to depth).
    void DrawShadowMap(const ShadowState& shadows) {
        if (!Shadows) Shadows = std::make_unique<GlShadowMap>();
        // Not bound for reading while it is drawn into.
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        Shadows->Begin(shadows.Resolution, shadows.LightViewProjection);
        // Drawing the map may have bound another program, so the next Use must not trust the old
        // note.
        Current = nullptr;
        const std::vector<ShadowCaster>& casters = shadows.Casters;
        size_t i = 0;
        while (i < casters.size()) {
            // Casters come sorted by mesh, so equal meshes lie side by side. An unsorted list
            // would draw the same map in more calls.
            size_t end = i + 1;
            while (end < casters.size() && casters[end].MeshData == casters[i].MeshData) ++end;
            Instances.clear();
            for (size_t k = i; k < end; ++k) {
                const glm::mat4& m = casters[k].Model;
                // The normal matrix stays zero, which saves an inverse per caster; the depth
                // drawing must therefore not depend on normals.
                Instances.push_back({glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), {}, {}, {}});
            }
            GpuMesh& mesh = Upload(casters[i].MeshData);
            // Upload returns early for a cached mesh, so the instance buffer is bound here and not
            // assumed to be. New storage for each call lets the driver keep the old contents for
            // draws still under way.
            glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Instances.size() * sizeof(Instance)),
                         Instances.data(), GL_STREAM_DRAW);
            glBindVertexArray(mesh.Vao);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(Instances.size()));
            ++DrawCalls;
            i = end;
        }
        Shadows->End();
    }

    // Draws a run of equal material and mesh as one instanced call. With `overlap`, a long list is
    // flushed once half-way: software GL sets up triangles on this thread and fills pixels on the
    // others only after a flush, so the first half's pixels are filled while the second half is
    // set up.
    void DrawMeshes(const std::vector<MeshDraw>& draws, bool outline, bool overlap = false) {
        // Of 100 draws, flushAt is 50, and the flush follows the run that reaches or passes index
        // 50. Without overlap, or with fewer than 64 draws, flushAt is the list's length and the
        // condition at the end of the loop cannot hold.
        const size_t flushAt = overlap && draws.size() >= kOverlapDraws ? draws.size() / 2 : draws.size();
        size_t i = 0;
        while (i < draws.size()) {
            const MeshDraw& first = draws[i];
            size_t end = i + 1;
            // An outline has one plain colour, so only the mesh has to match. Otherwise everything
            // SetMaterial depends on has to be equal across the run, which includes whether it
            // receives shadows.
            if (outline) {
                while (end < draws.size() && draws[end].MeshData == first.MeshData) ++end;
            } else {
                while (end < draws.size() && draws[end].MeshData == first.MeshData &&
                       draws[end].MaterialData == first.MaterialData &&
                       draws[end].ReceivesShadows == first.ReceivesShadows)
                    ++end;
            }
            Instances.clear();
            for (size_t k = i; k < end; ++k) {
                if (outline && !draws[k].Outlined) continue;
                const glm::mat4& m = draws[k].Model;
                // The inverse transpose keeps normals at right angles to the surface under uneven
                // scale: a scale of (2, 1, 1) gives (0.5, 1, 1). The shader corrects the length
                // afterwards.
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
                Instances.push_back(
                    {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), normal[0], normal[1], normal[2]});
            }
            if (!Instances.empty()) {
                if (outline) {
                    // Colour and width are taken from the first draw of the run, so the caller has
                    // to pass a list in which they are equal. Draw splits the outlines that way.
                    const Color c = first.OutlineColor;
                    glUniform4f(Flat.uColor, c.r, c.g, c.b, c.a);
                    glUniform1f(Flat.uExtrude, first.OutlineWidth);
                } else {
                    SetMaterial(*first.MaterialData, true, false, first.ReceivesShadows);
                }
                GpuMesh& mesh = Upload(first.MeshData);
                glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Instances.size() * sizeof(Instance)),
                             Instances.data(), GL_STREAM_DRAW);
                glBindVertexArray(mesh.Vao);
                glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(Instances.size()));
                ++DrawCalls;
            }
            if (i < flushAt && end >= flushAt && end < draws.size()) glFlush();
            i = end;
        }
    }

    // Coloured triangles with no normals and the identity model (lines, particles, the UI).
    void DrawTriangles(const std::vector<DynamicDraw::Vertex>& vertices) {
        if (vertices.empty()) return;
        glBindVertexArray(DynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, DynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DynamicDraw::Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++DrawCalls;
    }

    // Sets the state it depends on itself (viewport, scissor, depth, culling, blending), since the
    // previous pass or the UI has left other values.
    void Draw(const CameraPass& pass) {
        // With nothing casting, no map is drawn and SetMaterial stays with the programs that do
        // not read one.
        PassShadowed = pass.Shadows.Enabled && !pass.Shadows.Casters.empty();
        if (PassShadowed) DrawShadowMap(pass.Shadows);
        GLuint fbo = ScreenFbo;
        if (pass.Target) fbo = Target(*pass.Target).Fbo;
        // Bound only after Target, because allocating binds a framebuffer of its own.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        const auto x = static_cast<GLint>(pass.Viewport.X), y = static_cast<GLint>(pass.Viewport.Y);
        const auto w = static_cast<GLsizei>(pass.Viewport.Width),
                   h = static_cast<GLsizei>(pass.Viewport.Height);
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor box. Without the box, a camera
        // covering part of the screen would clear away the pictures of the cameras drawn before
        // it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // glClear obeys the depth mask as well, so depth writes have to be on before it.
        glDepthMask(GL_TRUE);
        if (pass.Clear == CameraClearFlags::SolidColor) {
            glClearColor(pass.Background.r, pass.Background.g, pass.Background.b, pass.Background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.Clear == CameraClearFlags::Depth) {
            // Keeps the colours already there, so this camera's picture lies over the earlier ones
            // whatever their depths were.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        SetPassUniforms(pass);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // Front faces wind clockwise, as the game's left-handed space draws them.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        DrawMeshes(pass.Opaque, false, true);

        // Outlines: the back faces of the mesh pushed out along the normals, in one colour.
        const bool anyOutline =
            std::any_of(pass.Opaque.begin(), pass.Opaque.end(), [](const MeshDraw& d) { return d.Outlined; });
        if (anyOutline) {
            // With front faces culled, only the far side of the enlarged shell is drawn. Where the
            // object itself lies in front, the depth test hides the shell; what sticks out around
            // it forms the rim.
            glCullFace(GL_FRONT);
            // The outline branch of DrawMeshes writes straight to Flat's uniforms, so Flat has to
            // be the bound program.
            Use(Flat);
            glUniform1i(Flat.uLit, 0);
            std::vector<MeshDraw> outlined;
            for (const MeshDraw& d : pass.Opaque)
                if (d.Outlined) outlined.push_back(d);
            // Brings equal widths together, so that the runs below each have one width. Being
            // stable, it keeps the order of the opaque list within a width, and with it the
            // neighbouring equal meshes.
            std::stable_sort(outlined.begin(), outlined.end(), [](const MeshDraw& a, const MeshDraw& b) {
                return a.OutlineWidth < b.OutlineWidth;
            });
            size_t i = 0;
            while (i < outlined.size()) {
                // Colours are not sorted: three draws of equal width in red, blue and red make
                // three runs.
                size_t end = i;
                while (end < outlined.size() && outlined[end].OutlineWidth == outlined[i].OutlineWidth &&
                       outlined[end].OutlineColor == outlined[i].OutlineColor)
                    ++end;
                DrawMeshes(std::vector<MeshDraw>(outlined.begin() + static_cast<std::ptrdiff_t>(i),
                                                 outlined.begin() + static_cast<std::ptrdiff_t>(end)),
                           true);
                i = end;
            }
            // Flat also draws untextured transparent meshes, which must not be pushed out along
            // their normals.
            glUniform1f(Flat.uExtrude, 0.0f);
            glCullFace(GL_BACK);
        }

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against the opaque depth but do not write their own, so
        // one does not hide another drawn later. Their blending depends on the far to near order
        // of the list.
        glDepthMask(GL_FALSE);
        DrawMeshes(pass.Transparent, false);
        glDisable(GL_CULL_FACE);
        for (const DynamicDraw& d : pass.Dynamic) {
            // A particle with neither a file nor a render texture is drawn as the shader's soft
            // disc instead of a hard square.
            const bool round = d.What == DynamicDraw::Kind::Particles &&
                               d.MaterialData->MainTexture().File.IsEmpty() &&
                               !d.MaterialData->MainTexture().Render;
            SetMaterial(*d.MaterialData, false, round);
            DrawTriangles(d.Vertices);
        }
        glDepthMask(GL_TRUE);
        // Left on, the scissor box would also cut the UI, the next frame's clear and the scaling
        // blit.
        glDisable(GL_SCISSOR_TEST);
        PassShadowed = false;
    }

    // Draws the quads in list order over the finished picture. Depth testing is off, so a later
    // quad covers an earlier one.
    void DrawUI(const UIDrawList& ui, int width, int height) {
        if (ui.Quads.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFbo);
        glViewport(0, 0, width, height);
        Use(Textured);
        const Program& p = Textured;
        const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
        glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
        glUniform4f(p.uViewDepth, 0, 0, 1, 0);
        // The last pass may have left light, fog, rounding or a portal switched on in this
        // program. With light and fog off and uColor white, a quad's colour is just its tint times
        // its texture.
        glUniform1i(p.uLit, 0);
        glUniform1i(p.uFog, 0);
        glUniform1i(p.uRound, 0);
        glUniform1i(p.uPortal, 0);
        glUniform1f(p.uExtrude, 0.0f);
        glUniform4f(p.uColor, 1, 1, 1, 1);
        glUniform4f(p.uTextureST, 1, 1, 0, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Runs of quads with the same texture go in one call, in drawing order.
        std::vector<DynamicDraw::Vertex> vertices;
        // No quad's texture has the name 0, so the first quad starts a run; the flush it causes
        // finds no vertices and returns.
        GLuint bound = 0;
        bool alpha = false;
        auto flush = [&] {
            if (vertices.empty()) return;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, bound);
            glUniform1i(p.uTextured, bound != White ? 1 : 0);
            glUniform1i(p.uAlphaTexture, alpha ? 1 : 0);
            DrawTriangles(vertices);
            vertices.clear();
        };
        for (const UIQuad& q : ui.Quads) {
            GLuint tex = White;
            glm::vec2 uv[4] = {q.Uv[0], q.Uv[1], q.Uv[2], q.Uv[3]};
            if (q.From == UIQuad::Source::Image) {
                tex = FileTexture(q.Image);
                const auto size = TextureSizes.find(tex);
                // Only loaded files have a size here. For White and Magenta the uv stays as it is.
                if (q.SpriteRect && size != TextureSizes.end()) {
                    // The sprite's part of the sheet: its rectangle runs from the top left.
                    const SpriteRect& r = *q.SpriteRect;
                    const glm::vec2 sheet(size->second);
                    // On a 64 x 64 sheet with the rectangle (16, 0, 16, 16), uv (0, 0) becomes (16
                    // / 64, 1 - 16 / 64) = (0.25, 0.75) and (1, 1) becomes (0.5, 1). The
                    // subtraction from 1 is needed because FileTexture flips images to have v = 0
                    // at the bottom.
                    for (glm::vec2& t : uv)
                        t = {(r.x + t.x * r.width) / sheet.x,
                             1.0f - (r.y + (1.0f - t.y) * r.height) / sheet.y};
                }
            }
            if (q.From == UIQuad::Source::RenderTexture) tex = q.Render ? Target(*q.Render).Color : Magenta;
            if (q.From == UIQuad::Source::Font) tex = FontTexture();
            const bool isFont = q.From == UIQuad::Source::Font;
            // The collected quads are drawn before bound and alpha change, since flush reads both.
            if (tex != bound || isFont != alpha) {
                flush();
                bound = tex;
                alpha = isFont;
            }
            const glm::vec4 c{q.Tint.r, q.Tint.g, q.Tint.b, q.Tint.a};
            const DynamicDraw::Vertex v[4] = {{glm::vec3(q.Corners[0], 0), uv[0], c},
                                              {glm::vec3(q.Corners[1], 0), uv[1], c},
                                              {glm::vec3(q.Corners[2], 0), uv[2], c},
                                              {glm::vec3(q.Corners[3], 0), uv[3], c}};
            vertices.insert(vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        }
        flush();
        glUniform1i(p.uAlphaTexture, 0);
        glEnable(GL_DEPTH_TEST);
    }

    GLuint FontTexture() {
        if (Font) return Font;
        const FontAtlas& atlas = FontAtlas::Default();
        glGenTextures(1, &Font);
        glBindTexture(GL_TEXTURE_2D, Font);
        // Rows of single bytes lie packed; an alignment of 4 would misread any width that is not a
        // multiple of 4. The default is put back afterwards for other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Coverage goes into the red channel, which the shader multiplies into alpha when
        // uAlphaTexture is set. The rows are not flipped: the top row gets v = 0, as FontAtlas
        // assumes in its uv.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::AtlasSize, FontAtlas::AtlasSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.Pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return Font;
    }
};

// Needs a current GL context, since it links programs and makes buffers right away. The window is
// kept as a plain pointer and has to live for as long as frames are drawn.
GlRenderBackend::GlRenderBackend(SdlWindow& window) : _s(std::make_unique<State>()) {
    State& s = *_s;
    s.Window = &window;
    s.Flat = Link(false, false);
    s.Textured = Link(true, false);
    s.FlatShadowed = Link(false, true);
    s.TexturedShadowed = Link(true, true);
    s.Current = &s.Textured;

    const uint8_t white[4] = {255, 255, 255, 255};
    s.White = s.MakeTexture(1, 1, white, false);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    s.Magenta = s.MakeTexture(1, 1, magenta, false);
    glGenBuffers(1, &s.InstanceVbo);

    // Lines, particles and the UI: position, uv and colour; the other inputs are constants.
    glGenVertexArrays(1, &s.DynamicVao);
    glGenBuffers(1, &s.DynamicVbo);
    glBindVertexArray(s.DynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.DynamicVbo);
    using V = DynamicDraw::Vertex;
    // Only locations 0, 2 and 3 are enabled in this vertex array; for the others the shader reads
    // the constant values set below.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, Position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, Uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, Color)));
    glBindVertexArray(0);
    // Constant attributes are global state: the identity model and normal matrices.
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib3f(7, 1, 0, 0);
    glVertexAttrib3f(8, 0, 1, 0);
    glVertexAttrib3f(9, 0, 0, 1);
}

GlRenderBackend::~GlRenderBackend() {
    State& s = *_s;
    for (auto& [mesh, g] : s.Meshes) {
        glDeleteVertexArrays(1, &g.Vao);
        glDeleteBuffers(1, &g.Vbo);
        glDeleteBuffers(1, &g.Ibo);
    }
    for (auto& [id, t] : s.Targets) State::Free(t);
    State::Free(s.Screen);
    // Failed paths share Magenta, which is deleted once below. Font may still be 0 there, which GL
    // ignores.
    for (auto& [path, tex] : s.Textures)
        if (tex != s.Magenta) glDeleteTextures(1, &tex);
    const GLuint textures[3] = {s.White, s.Magenta, s.Font};
    glDeleteTextures(3, textures);
    glDeleteBuffers(1, &s.InstanceVbo);
    glDeleteBuffers(1, &s.DynamicVbo);
    glDeleteVertexArrays(1, &s.DynamicVao);
    s.Shadows.reset();
    for (const Program* p : {&s.Flat, &s.Textured, &s.FlatShadowed, &s.TexturedShadowed})
        glDeleteProgram(p->Id);
}

void GlRenderBackend::DrawFrame(const FrameDrawList& frame) {
    State& s = *_s;
    ++s.Frames;
    s.DrawCalls = 0;
    s.Current = nullptr;  // nothing else is assumed to leave our program bound
    s.ForgetGoneResources();
    const int width = std::max(1, frame.ScreenWidth), height = std::max(1, frame.ScreenHeight);
    const int dw = s.Window->DrawableWidth(), dh = s.Window->DrawableHeight();
    // At the window's own size the cameras draw straight into it (a copy of the picture costs as
    // much as drawing it in software GL); a lowered resolution draws into a picture of its own that
    // is scaled up at the end.
    const bool direct = width == dw && height == dh;
    if (direct) {
        if (s.Screen.Fbo) State::Free(s.Screen);
        s.ScreenFbo = 0;
    } else {
        // Kept between frames and rebuilt only when the size changes. It has depth because screen
        // cameras test against it.
        if (s.Screen.Width != width || s.Screen.Height != height) s.Allocate(s.Screen, width, height, true);
        s.ScreenFbo = s.Screen.Fbo;
    }
    // Screen areas no camera covers stay black; a first camera that clears all of it saves the pass.
    const auto firstScreen =
        std::find_if(frame.Passes.begin(), frame.Passes.end(), [](const CameraPass& p) { return !p.Target; });
    // The camera has to clear colour, and its viewport has to hold the whole screen, because the
    // scissor box limits its clear to that viewport.
    const bool coveredByFirst =
        firstScreen != frame.Passes.end() && firstScreen->Clear == CameraClearFlags::SolidColor &&
        firstScreen->Viewport.X <= 0 && firstScreen->Viewport.Y <= 0 &&
        firstScreen->Viewport.Width >= width && firstScreen->Viewport.Height >= height;
    glBindFramebuffer(GL_FRAMEBUFFER, s.ScreenFbo);
    if (!coveredByFirst) {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Passes into render textures come first in the list, so later passes and the UI show this
    // frame's pictures.
    for (const CameraPass& pass : frame.Passes) s.Draw(pass);
    s.DrawUI(frame.UI, width, height);

    if (s.KeepPicture) {
        // Read before the swap: afterwards the window's back buffer holds nothing defined.
        PixelImage& out = s.Picture;
        out.Width = width;
        out.Height = height;
        std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        out.Pixels.resize(rows.size());
        // Reads the picture before it is scaled, so the kept image has the frame's size and not
        // the window's.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.ScreenFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL reads the bottom row first; pictures here are top row first.
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(&out.Pixels[static_cast<size_t>(y) * stride],
                        &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    }
    if (!direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.Screen.Fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        // Only colour is copied: the depth has done its work, and GL does not allow linear
        // filtering for it.
        glBlitFramebuffer(0, 0, width, height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.Window->Swap();
    // Published only here, so LastDrawCalls reports a whole frame and not a count still growing.
    s.LastDrawCalls = s.DrawCalls;
}

// Draws one pass outside DrawFrame. A pass without a target goes where the latest frame's screen
// cameras drew. Nothing is swapped, and the next DrawFrame starts its count from 0, so these draws
// do not show in LastDrawCalls.
void GlRenderBackend::DrawPass(const CameraPass& pass) {
    State& s = *_s;
    s.Current = nullptr;
    s.Draw(pass);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Turning it off also drops the stored picture, so ReadScreen then returns false instead of giving
// an old one.
void GlRenderBackend::KeepPictures(bool keep) {
    _s->KeepPicture = keep;
    if (!keep) _s->Picture = {};
}

// Gives a copy of the picture kept by the last DrawFrame. Until a frame has been drawn with
// keeping on, it returns false and leaves the output untouched.
bool GlRenderBackend::ReadScreen(PixelImage& out) {
    if (_s->Picture.Pixels.empty()) return false;
    out = _s->Picture;
    return true;
}

int GlRenderBackend::LastDrawCalls() const {
    return _s->LastDrawCalls;
}

}  // namespace engine
