/*
 * Gives a portal its picture and its rippling surface, and decides on each frame whether the
 * partner's camera renders. On start a portal creates the texture its own look camera draws into
 * and hands it to the partner's surface, so both partners must have started before each shows the
 * other's view. From then on it triggers the partner's camera, which fills the texture on its own
 * surface. DistanceToPlayer, set from outside, governs both the ripple and the rendering rate.
 */
#include "game/world/portals/Portal.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

// At quality 0.5 a side of 1081 gives 540.5 and becomes 540, while 1083 gives 541.5 and becomes
// 542.
int Portal::TextureSide(float quality, int screenSide) {
    // nearbyint keeps the default rounding: halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(quality * static_cast<float>(screenSide)));
}

engine::Material* Portal::PlaneMaterial() const {
    engine::MeshRenderer* renderer = plane.Get();
    return renderer ? renderer->GetMaterial() : nullptr;
}

// While no filter has been found, each call searches again.
engine::MeshFilter* Portal::MeshFilter() {
    if (!_meshFilter.Get())
        if (engine::MeshRenderer* renderer = plane.Get()) _meshFilter = renderer->GetComponent<engine::MeshFilter>();
    return _meshFilter.Get();
}

bool Portal::Validate(const std::string& sPrefix, Mode) {
    const char* missing = !linkedPortal.Get() ? " linkedPortal is null"
                          : !lookCamera.Get() ? " lookCamera is null"
                          : !plane.Get()      ? " plane is null"
                                              : nullptr;
    if (!missing) return true;
    engine::Log::Error(sPrefix + missing);
    return false;
}

bool Portal::CheckLinks() {
    if (HasLinks()) return true;
    if (!_reportedMissingLinks) {
        _reportedMissingLinks = true;
        const char* what = !linkedPortal.Get() ? "linkedPortal" : !lookCamera.Get() ? "lookCamera" : "plane";
        engine::Log::Error("Portal " + GetGameObject()->Name() + ": no " + what +
                           "; it neither teleports nor renders");
    }
    return false;
}

void Portal::Start() {
    if (!CheckLinks()) return;
    engine::Camera* camera = lookCamera.Get();
    // Drawn only on demand, by the partner's late update.
    camera->GetGameObject()->SetActive(false);
    camera->TargetTexture.reset();
    auto texture = std::make_shared<engine::RenderTexture>(TextureSide(portalVisualQuality, engine::Screen::Width()),
                                                           TextureSide(portalVisualQuality, engine::Screen::Height()), 24);
    camera->TargetTexture = texture;
    if (engine::Material* material = linkedPortal->PlaneMaterial())
        material->SetTexture(engine::Material::MainTextureProperty, texture);
    if (engine::MeshFilter* filter = MeshFilter()) {
        engine::Mesh* mesh = filter->GetMesh();
        // The vertices are copied so that Update can take its phases from them. The starting
        // colour has zero red and green, which is the ripple at rest; Update also keeps blue and
        // alpha at 1.
        vertices = mesh->vertices;
        colors.assign(mesh->vertices.size(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

void Portal::Update() {
    // Past the cutoff the surface keeps its last colours.
    if (!HasLinks() || DistanceToPlayer >= cameraOffDistance) return;
    engine::MeshFilter* filter = MeshFilter();
    if (!filter) return;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    const size_t count = std::min(colors.size(), vertices.size());
    // Red follows a sine shifted by the vertex's x and green a cosine shifted by its z, so
    // neighbouring vertices are out of step. With planeNoise 0.1 both stay between -0.1 and 0.1.
    for (size_t i = 0; i < count; ++i)
        colors[i] = glm::vec4(planeNoise * std::sin(t * planeTimescale + vertices[i].x),
                              planeNoise * std::cos(t * planeTimescale + vertices[i].z), 1.0f, 1.0f);
    engine::Mesh* mesh = filter->GetMesh();
    if (mesh->vertices.size() != colors.size()) return;  // the mesh was changed under the portal
    mesh->colors = colors;
    mesh->MarkChanged();
}

void Portal::LateUpdate() {
    if (!HasLinks()) return;
    if (DistanceToPlayer < cameraOffDistance) {
        RenderLinkedCamera();
        return;
    }
    // The timer falls by the cutoff's share of the distance: with cutoff 10 and distance 40 it
    // loses 0.25 per frame, so the camera renders on every fourth frame. Adding 1 instead of
    // resetting keeps the remainder and so the average rate.
    linkedCamTimer -= cameraOffDistance / DistanceToPlayer;
    if (linkedCamTimer <= 0.0f) {
        RenderLinkedCamera();
        linkedCamTimer += 1.0f;
    }
}

// Callers must have checked the links, as linkedPortal is used without a test. The partner may
// still lack a look camera, and then nothing is drawn.
void Portal::RenderLinkedCamera() {
    engine::Camera* camera = linkedPortal->Camera();
    if (!camera) return;
    // The picture on a portal goes without shadows: they cost a second shadow pass per portal.
    const float shadowDistance = engine::QualitySettings::ShadowDistance();
    engine::QualitySettings::SetShadowDistance(0.0f);
    camera->Render();
    engine::QualitySettings::SetShadowDistance(shadowDistance);
}

}  // namespace game
