#pragma once
// Small physics scenes: a fixture with an engine loop at exact 1/64 s frames (one physics step per
// frame), builders for ground, boxes and spheres, and a component that logs the physics callbacks.
#include "../scene/SceneTestSupport.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::test {

// Logs "<label>.<Callback>:<other object's name>" and keeps each collision it was given.
class ContactLog : public Component {
public:
    ContactLog(Trace& trace, std::string label) : Label(std::move(label)), _trace(&trace) {}

    std::string Label;
    std::vector<Collision> Enters, Exits;
    std::function<void(ContactLog&)> OnAnyDo;

    void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other->Name()); }
    void OnTriggerExit(Collider* other) override { Note("TriggerExit", other->Name()); }
    void OnCollisionEnter(const Collision& c) override {
        Enters.push_back(c);
        Note("CollisionEnter", c.GetGameObject() ? c.GetGameObject()->Name() : "?");
    }
    void OnCollisionExit(const Collision& c) override {
        Exits.push_back(c);
        Note("CollisionExit", c.GetGameObject() ? c.GetGameObject()->Name() : "?");
    }

private:
    void Note(const char* what, const std::string& other) {
        _trace->push_back(Label + "." + what + ":" + other);
        if (OnAnyDo) OnAnyDo(*this);
    }
    Trace* _trace;
};

class PhysicsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
        BootEmpty();
    }
    void TearDown() override {
        SceneTest::TearDown();
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
    }

    // A thick static box whose top face is at y = top (a plane shape lets boxes drift).
    GameObject* Ground(float top = 0.0f, const std::string& name = "Ground") {
        GameObject* g = GameObject::Create(name);
        g->GetTransform()->SetPosition({0.0f, top - 1.0f, 0.0f});
        g->AddComponent<BoxCollider>()->SetSize({100.0f, 2.0f, 100.0f});
        return g;
    }
    GameObject* StaticBox(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    Rigidbody* Box(const std::string& name, glm::vec3 pos, float mass = 1.0f, bool kinematic = false,
                   glm::vec3 size = glm::vec3(1.0f)) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    Rigidbody* Ball(const std::string& name, glm::vec3 pos, float radius = 0.5f, float mass = 1.0f) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    ContactLog* Log(GameObject* o, const std::string& label) { return o->AddComponent<ContactLog>(T, label); }
    ContactLog* Log(Component* c, const std::string& label) { return Log(c->GetGameObject(), label); }
    // Runs frames until `done` or the limit; returns the frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(T.begin(), T.end(), entry));
    }
};

}  // namespace engine::test
