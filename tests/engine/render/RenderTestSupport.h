/*
 * Gives each test a small fixed screen and a renderer whose back end keeps finished frames as
 * data. A test makes its objects, runs a frame and then reads a camera's pass by name. The
 * renderer takes ownership of the back end, and the fixture keeps only a raw pointer for looking
 * inside it.
 */
#pragma once
// A scene fixture with a headless renderer attached to the loop and helpers that make cameras
// and primitive objects.
#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Transform.h"

namespace engine::test {

class RenderTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Screen::SetResolution(320, 180, false);
        auto backend = std::make_unique<HeadlessRenderBackend>();
        // Taken before the move below, which leaves `backend` null.
        Headless = backend.get();
        Renderer = std::make_unique<SceneRenderer>(std::move(backend), Loop.get());
        BootEmpty();
    }
    void TearDown() override {
        // The renderer was given a raw pointer to the loop, so it goes before the base fixture is
        // torn down. Headless must not be used after this.
        Renderer.reset();
        SceneTest::TearDown();
        Screen::Reset();
    }

    Camera* MakeCamera(const char* name, glm::vec3 position = {0, 0, -10}) {
        GameObject* object = GameObject::Create(name);
        object->SetTag(Camera::MainCameraTag);
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<Camera>();
    }
    GameObject* MakePrimitive(const char* name, PrimitiveType type, glm::vec3 position, Color color = {}) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->Primitive = type;
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        MaterialSettings settings;
        settings.Color = color;
        settings.Unlit = true;
        renderer->SetSharedMaterial(Material::Shared(settings));
        return object;
    }
    // Throws when the camera drew nothing in the last frame, so a test for a missing pass has to
    // call FindPass itself. Fetch the reference again after another Frame().
    const CameraPass& Pass(const char* camera) {
        const CameraPass* pass = Headless->LastFrame().FindPass(camera);
        if (!pass) throw std::runtime_error(std::string("no pass for camera ") + camera);
        return *pass;
    }

    HeadlessRenderBackend* Headless = nullptr;
    std::unique_ptr<SceneRenderer> Renderer;
};

}  // namespace engine::test
