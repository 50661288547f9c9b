// A fresh runtime with the physics module, stepped one fixed step per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/support/fixture.h"

namespace bltest {

// Writes every physics callback it gets as "Enter:Other" lines.
class CallbackLog : public bl::Component {
 public:
  std::vector<std::string> events;
  // Filled by ContactEnter alone, so its indexes follow the enters and not the lines in events.
  // Exits and triggers add nothing here.
  std::vector<bl::Contact> contacts;
  void OnTriggerEnter(bl::Collider* other) override { events.push_back("TriggerEnter:" + other->gameObject->name); }
  void OnTriggerExit(bl::Collider* other) override { events.push_back("TriggerExit:" + other->gameObject->name); }
  void OnContactEnter(const bl::Contact& c) override {
    events.push_back("ContactEnter:" + c.gameObject->name);
    contacts.push_back(c);
  }
  void OnContactExit(const bl::Contact& c) override { events.push_back("ContactExit:" + c.gameObject->name); }
};

// The runtime must exist before a module can be added, so SetUp runs the base class first. The
// helpers only build objects; nothing moves until the runtime is stepped.
class PhysicsTest : public RuntimeTest {
 protected:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    RuntimeTest::SetUp();
    physics = &rt->AddModule<bl::Physics>();
  }
  // One fixed step per frame.
  void StepPhysics(int steps = 1) { rt->Run(steps, kStep); }

  // The position is set after the parent, as a world position, so children are placed in the same
  // coordinates as everything else.
  bl::GameObject* Object(const std::string& name, bl::Vector3 pos, bl::GameObject* parent = nullptr) {
    bl::GameObject* o = bl::GameObject::Create(name, parent);
    o->transform.SetPosition(pos);
    return o;
  }
  bl::BoxCollider* Box(const std::string& name, bl::Vector3 pos, bl::Vector3 size, bool trigger = false) {
    bl::GameObject* o = Object(name, pos);
    auto* box = o->AddComponent<bl::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  // The slab is 1 m thick and centred half a metre below the requested top: Floor(-1) sits at y =
  // -1.5.
  bl::BoxCollider* Floor(float top = 0) { return Box("Floor", {0, top - 0.5f, 0}, {200, 1, 200}); }
  // Turns an object's colliders into a moving body; objects that skip this call stay static.
  bl::Rigidbody* Body(bl::GameObject* o, float mass = 1, bool gravity = true) {
    auto* rb = o->AddComponent<bl::Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
  }
  bl::Rigidbody* Ball(const std::string& name, bl::Vector3 pos, float radius = 0.5f, bool gravity = true) {
    bl::GameObject* o = Object(name, pos);
    o->AddComponent<bl::SphereCollider>()->radius = radius;
    return Body(o, 1, gravity);
  }

  bl::Physics* physics = nullptr;
};

}  // namespace bltest
