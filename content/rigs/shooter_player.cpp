/*
 * Builds the officer and the camera over his shoulder, then connects them. CameraRig and Officer
 * each work alone from the same feet and yaw; BuildShooterPlayer afterwards sets the links that
 * need both, namely the camera's target, the spine's look-at point and the vehicle ability's
 * camera. Grenades come last because they need the finished player. The sound names set in Officer
 * repeat those in RegisterPlayerSounds, so a rename has to be made in both.
 */
#include "content/rigs/shooter_player.h"

#include "content/kit/footstep_kit.h"
#include "content/rigs/character_rig.h"
#include "content/rigs/player_grenade.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_mover.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/framework/store_keys.h"
#include "game/shooter/camera/tps_camera.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/player/footstep_sounds.h"
#include "game/shooter/player/head_bob.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/vehicles/player_vehicle_ability.h"

namespace content {

using bl::GameObject;
using bl::Vector3;
using Brassfire::ShooterLayers;

namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
const Vector3 kShoulder{0.55f, 1.7f, 0};
constexpr float kLookDown = 6;  // degrees: the ground ahead in view
const Vector3 kLensBehind{0, 0, -3.0f};
const Vector3 kAimLens{0.1f, 0.05f, -1.2f};
constexpr float kLookAhead = 30;

GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(local);
  return o;
}

// With `given` the rig takes that camera as its lens (it is parented when the
// rig starts); otherwise it makes its own.
Brassfire::TPSCamera* CameraRig(Vector3 feet, float yaw, bl::Camera* given) {
  // Each level carries one part of the view: the rig the feet position and yaw, the pivot the
  // shoulder offset and pitch, the container the distance back. Keeping pitch off the rig leaves
  // it upright.
  GameObject* rig = GameObject::Create("TPS_Camera");
  rig->transform.SetPosition(feet);
  rig->transform.SetRotation(bl::Quaternion::Euler(0, yaw, 0));
  GameObject* pivot = Child(rig, "Pivot", kShoulder);
  pivot->transform.SetLocalRotation(bl::Quaternion::Euler(kLookDown, 0, 0));
  GameObject* container = Child(pivot, "Container", kLensBehind);
  // A given camera stays where it is in the scene for now; the container then has no lens child.
  GameObject* lens = given ? given->gameObject : Child(container, "Lens", {});
  lens->tag = "MainCamera";
  if (!given) lens->AddComponent<Brassfire::HeadBob>();
  auto* cam = given ? given : lens->AddComponent<bl::Camera>();
  // These settings also overwrite those of a given camera, so both kinds of lens start alike.
  cam->background = bl::Color::Hex(0x9cc4e4);
  cam->clearFlags = bl::CameraClear::Sky;
  cam->nearClip = 0.1f;
  auto* tps = rig->AddComponent<Brassfire::TPSCamera>();
  tps->pivot = &pivot->transform;
  tps->cameraContainer = &container->transform;
  tps->cameraTransform = &lens->transform;
  tps->playerCameraSettings.wallLayers = ShooterLayers::CameraWalls;
  tps->vehicleCameraSettings.wallLayers = ShooterLayers::CameraWallsDriving;
  // Hangs from the pivot and not the container, so its offset counts from the shoulder: the lens
  // goes from 3 m behind to 1.2 m behind when aiming.
  tps->defaultScope.CameraPosition = Child(pivot, "Aim_Default", kAimLens);
  // Parented to the lens, so the point stays straight ahead wherever the camera turns.
  Child(lens, "LookAt", {0, 0, kLookAhead});
  return tps;
}

Brassfire::PlayerBehaviour* Officer(Vector3 feet, float yaw) {
  GameObject* body = GameObject::Create("Player");
  body->tag = std::string(Tags::Player);
  body->layer = ShooterLayers::Player;
  body->transform.SetPosition(feet);
  body->transform.SetRotation(bl::Quaternion::Euler(0, yaw, 0));
  auto* mover = body->AddComponent<bl::CharacterMover>();
  mover->height = kHeight;
  mover->radius = kRadius;
  // Half the height puts the capsule's bottom at the object's origin: 0.9 - 0.9 = 0, the feet.
  mover->center = {0, kHeight / 2, 0};
  mover->skinWidth = 0.03f;  // the feet stay on the ground the ground check feels
  // The model gets a child object of its own so that it can be hidden while the body keeps
  // working.
  GameObject* skin = GameObject::Create("Skin", body);
  skin->layer = ShooterLayers::Player;
  RigOptions looks;
  looks.attachVisual = PrimitiveParts("officer_");
  CharacterRig rig = BuildCharacterRig(*skin, looks);
  auto* voice = body->AddComponent<bl::AudioSource>();
  // Steps on a source of their own, so a step never cuts a jump or a zoom.
  auto* steps = body->AddComponent<Brassfire::FootstepSounds>();
  steps->audioSource = body->AddComponent<bl::AudioSource>();
  steps->footstepLayers = ShooterLayers::Footsteps;
  steps->footsetpData = kit::SurfaceFootsteps();

  auto* player = body->AddComponent<Brassfire::PlayerBehaviour>();
  player->IkSettings.Spine = rig.spine;
  Brassfire::PlayerSounds& s = player->sounds;
  s.AudioSource = voice;
  s.JumpSound = "player_jump";
  s.LandSound = "player_land";
  s.ZoomInSound = "player_zoom_in";
  s.ZoomOutSound = "player_zoom_out";
  s.ChangeWeaponSound = "player_change_weapon";
  s.HitSound = "player_hit";
  // The ability's tpsCamera is filled in by BuildShooterPlayer, as the camera is not known here.
  body->AddComponent<Brassfire::PlayerVehicleAbility>()->skin = skin;
  return player;
}

}  // namespace

void RegisterPlayerSounds() {
  using bl::AudioClips;
  AudioClips::Register(AudioClips::Noise("player_jump", 0.18f, 14, 0.5f, 0.4f));
  AudioClips::Register(AudioClips::Noise("player_land", 0.22f, 18, 0.75f, 0.6f));
  AudioClips::Register(AudioClips::Tone("player_zoom_in", 660, 0.08f, 0.25f, 20));
  AudioClips::Register(AudioClips::Tone("player_zoom_out", 440, 0.08f, 0.25f, 20));
  AudioClips::Register(AudioClips::Noise("player_change_weapon", 0.15f, 25, 0.2f, 0.4f));
  AudioClips::Register(AudioClips::Tone("player_hit", 180, 0.2f, 0.5f, 12));
}

ShooterPlayer BuildShooterPlayer(Vector3 feet, float yaw, bl::Camera* lens) {
  ShooterPlayer out;
  out.camera = CameraRig(feet, yaw, lens);
  out.player = Officer(feet, yaw);
  out.camera->target = out.player->transform;
  // CameraRig hangs LookAt directly on the lens, whether its own or a given one. The result is
  // used without a check, so the name must match the one given there.
  out.player->IkSettings.LookAt = out.camera->cameraTransform->Find("LookAt")->gameObject;
  out.player->GetComponent<Brassfire::PlayerVehicleAbility>()->tpsCamera = out.camera;
  // Looks for the Animator and the right hand under the player, so the rig must already be built.
  ArmWithGrenades(out);
  return out;
}

}  // namespace content
