/*
 * Makes the throwable grenade and equips the officer with it. PlayerGrenadeTemplate pairs a name
 * with BuildGrenade, which assembles mesh, body, explosion, sound and countdown on the root it is
 * handed and wires into PlayerGrenade the parts that component refers to. ArmWithGrenades puts
 * that template and a spawn point at the hand into the player's grenade settings, then adds the
 * throw's arc as a separate scene object. It reads the settings through shooter.player straight
 * away, so the player must exist before it is called.
 */
#include "content/rigs/player_grenade.h"

#include "content/kit/face_camera.h"
#include "content/kit/grenade_and_rotor_media.h"
#include "content/kit/shooter_media.h"
#include "content/kit/ui_kit.h"
#include "content/rigs/shooter_player.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_grenade.h"
#include "game/shooter/player/player_grenade_projectile.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::Vector3;

const Color kOlive = Color::Hex(0x4b5a2a);
const Color kSteel = Color::Hex(0x9aa0a6);

// An olive egg with a steel fuse head and its lever.
bl::SharedMesh GrenadeMesh() {
  // Built on the first call and kept in a static, so later grenades share one mesh instead of
  // lathing it again.
  static const bl::SharedMesh mesh = [] {
    bl::MeshBuilder b;
    // The profile starts and ends at radius 0, which closes the egg at both ends. Its widest
    // point, 0.062, stays inside the collider's 0.07 radius.
    b.Lathe({{0, -0.065f}, {0.04f, -0.058f}, {0.06f, -0.03f}, {0.062f, 0.01f}, {0.05f, 0.045f}, {0.022f, 0.06f},
             {0, 0.06f}},
            14, kOlive);
    // The fuse head starts at 0.055, below the egg's top at 0.06, so the two overlap and no gap
    // shows between them.
    b.Lathe({{0, 0.055f}, {0.018f, 0.055f}, {0.018f, 0.085f}, {0, 0.085f}}, 10, kSteel);
    b.Box({0.016f, 0.09f, 0.012f}, 0.003f, kSteel, {{0.028f, 0.04f, 0}, bl::Quaternion::Euler(0, 0, -18)});
    return b.Build("grenade");
  }();
  return mesh;
}

// A one-shot effect: it neither loops nor starts by itself, so whoever holds the returned system
// has to play it.
bl::ParticleSystem* Burst(GameObject* parent, const char* name, bl::Emitter e, float duration) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalRotation(bl::Quaternion::Euler(-90, 0, 0));  // emitting up and round
  auto* fx = o->AddComponent<bl::ParticleSystem>();
  fx->loop = false;
  fx->playOnEnable = false;
  fx->duration = duration;
  fx->emitter = e;
  fx->SetTexture(kit::picture::BlastPuff);
  return fx;
}

// Fire thrown out all round, then smoke rising from it.
bl::ParticleSystem* Explosion(GameObject* grenade) {
  // With a rate of 0 all the fire comes from the burst, and maxParticles equals the burst so that
  // none of the 120 is dropped. Smoke follows the same rule with 40, but has negative gravity,
  // which makes it rise.
  const bl::Emitter fire{.rate = 0,
                         .burst = 120,
                         .lifetime = 0.8f,
                         .speed = 8,
                         .size = 1.4f,
                         .coneAngle = 180,
                         .gravity = 4,
                         .maxParticles = 120};
  const bl::Emitter smoke{.rate = 0,
                          .burst = 40,
                          .lifetime = 1.9f,
                          .speed = 2.2f,
                          .size = 1.6f,
                          .color = Color(0.35f, 0.33f, 0.3f, 0.8f),
                          .coneAngle = 60,
                          .gravity = -1.5f,
                          .maxParticles = 40};
  bl::ParticleSystem* blast = Burst(grenade, "Explosion", fire, 2);
  // Burst has already turned the parent by -90 degrees about x. Smoke would inherit that and add
  // its own, -180 in all, so its own turn is cleared to keep it pointing up.
  Burst(blast->gameObject, "Smoke", smoke, 2)->transform->SetLocalRotation(bl::Quaternion::Identity());
  return blast;
}

// The ring and the seconds over the grenade, small in the world.
void Countdown(GameObject* grenade, Brassfire::PlayerGrenade* g) {
  GameObject* canvas = kit::Canvas("Countdown", 0, grenade);
  canvas->GetComponent<bl::Canvas>()->mode = bl::Canvas::Mode::World;
  canvas->transform.SetLocalPosition({0, 0.2f, 0});
  // Scales canvas units to world size: 100 units * 0.0025 make a ring 0.25 across.
  canvas->transform.SetLocalScale(Vector3::One() * 0.0025f);
  canvas->AddComponent<kit::FaceCamera>();
  bl::UiRect::Of(canvas)->SetSize({100, 100});
  g->fillImage = kit::Picture(canvas, "Fill", kit::picture::GrenadeRing, kit::kCentre, {0, 0}, {100, 100});
  g->fillImage->fill = bl::Image::Fill::Radial;
  g->fillImage->hitTest = false;
  g->infoText = kit::Label(canvas, "Info", "05s", kit::kCentre, {0, 0}, {100, 60}, 34);
}

void BuildGrenade(GameObject& root) {
  root.layer = Brassfire::ShooterLayers::IgnoreRaycast;
  auto* body = root.AddComponent<bl::Rigidbody>();
  body->mass = 0.4f;
  body->angularDrag = 0.5f;
  root.AddComponent<bl::SphereCollider>()->radius = 0.07f;
  bl::MeshObject(&root, "Model", GrenadeMesh(), {});
  auto* grenade = root.AddComponent<Brassfire::PlayerGrenade>();
  grenade->explosionParticle = Explosion(&root);
  GameObject* sound = GameObject::Create("ExplosionSound", &root);
  auto* boom = sound->AddComponent<bl::AudioSource>();
  boom->SetClip(kit::sound::GrenadeExplosion);
  boom->spatialBlend = 1;
  boom->minDistance = 6;
  boom->maxDistance = 120;
  grenade->explosionSound = boom;
  Countdown(&root, grenade);
  // Has to come last: it reaches the children that exist by now, and the model, effects, sound and
  // countdown were all added above.
  root.SetLayerRecursive(Brassfire::ShooterLayers::IgnoreRaycast);
}

}  // namespace

bl::ObjectTemplate PlayerGrenadeTemplate() { return {"PlayerGrenade", BuildGrenade}; }

void ArmWithGrenades(const ShooterPlayer& shooter) {
  Brassfire::PlayerGrenadeSettings& s = shooter.player->grenadeSettings;
  s.GrenadeTemplate = PlayerGrenadeTemplate();
  auto* animator = shooter.player->gameObject->GetComponentInChildren<bl::Animator>(true);
  bl::Transform* hand = animator ? animator->Bone("RightHand") : nullptr;
  // With no animator or no such bone the player's own transform stands in, so hand is not null
  // from here on.
  if (!hand) hand = shooter.player->transform;
  GameObject* point = GameObject::Create("GrenadePosition", hand->gameObject);
  point->transform.SetLocalPosition({0, -0.08f, 0.04f});
  s.GrenadePosition = &point->transform;
  s.GrenadeArmParent = hand;

  // Created without a parent, so the arc does not move along with the hand.
  GameObject* arc = GameObject::Create("Grenade_Arc");
  auto* line = arc->AddComponent<bl::LineRenderer>();
  line->width = 0.04f;
  line->color = Color::Hex(0xffd34d, 0.9f);
  arc->AddComponent<Brassfire::PlayerGrenadeProjectile>()->lineRenderer = line;
}

}  // namespace content
