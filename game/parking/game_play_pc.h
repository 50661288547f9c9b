#pragma once

#include <vector>

#include "engine/core/component.h"

namespace bl {
class AudioSource;
class CarCamera;
class Rigidbody;
}  // namespace bl

// The parking level controller of "Game_Play_P_Parking".
//
// Panels_: 0 completion, 1 pause, 2 ad wait overlay. Pos_start and Levels_
// are indexed by the current parking level; Levels_ says how many levels
// the scene has.
class GamePlay_PC : public bl::Component {
 public:
  std::vector<bl::GameObject*> Pos_start;
  std::vector<bl::GameObject*> Panels_;
  std::vector<bl::GameObject*> Levels_;
  bl::GameObject* Player_ = nullptr;
  bl::GameObject* Ui_Game = nullptr;
  bl::CarCamera* car_Cam_my = nullptr;
  bl::AudioSource* Music_bgGamePlay = nullptr;
  bl::AudioSource* Music_Finish = nullptr;

  // Drag that holds the car still (finish, pause) and that lets it roll.
  static constexpr float kHoldDrag = 12.0f;
  static constexpr float kFreeDrag = 0.01f;

  void OnStart() override;

  // Called by the police car 5 s after it reached the bay.
  void Complete();
  void Puase_Game();
  void Resumme();
  void Replay();
  void NExt();
  void Home();
  void Steering();
  void Touch();
  void tilt();

  // The level being played: the current parking level, or 0 when the scene
  // has no level of that number.
  int Level() const;
  void SetCarDrag(float drag);
  void Panel(int index, bool active);

 private:
  bl::Routine delay_Complete();
  bl::Routine delay_Pause();
  bl::Routine delay_Replay();
  bl::Routine delay_Next();
  bl::Routine delay_Home();
};
