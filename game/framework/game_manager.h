// GameManager: the game state of a shooter scene.
//
// Turns the requests of the in-game panels and controls into pause, resume,
// finish, replay and go-home. The two flags are static and shared by every
// GameManager; a new one resets them when it is created. Replay and go-home
// set the time scale back to 1, raise their channel, and load the scene
// asynchronously while the loading panel shows.
//
//   state      request                 action
//   playing    GamePauseRequested      time scale 0, raise GamePaused
//   paused     GameResumeRequested     time scale 1, raise GameResumed
//   not done   PlayerDied              raise GameFinished (paused flag kept)
//   finished   GamePauseRequested      nothing
//   any        GameReplayRequested     time scale 1, GameReplay, reload active scene
//   any        GameLoadHomeSceneRequested  time scale 1, GameLoadHomeScene, load home
//
// Home is the scene named homeScene, or build index 0 while it is empty. A
// name missing from the build list is logged and index 0 is loaded instead,
// so Home always leaves the level.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Brassfire {

class GameManager : public bl::Component {
 public:
  static bool IsGamePaused() { return isGamePaused_; }
  static bool IsGameFinished() { return isGameFinished_; }
  // Tests only.
  static void ResetStatics();

  std::string homeScene;  // "" : build index 0

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnGamePauseRequested();
  void OnGameResumeRequested();
  void OnGameReplayRequested();
  void OnGameLoadHomeSceneRequested();
  void OnPlayerDied();

  void PauseGame();
  void ResumeGame();
  void FinishGame();
  void Replay();
  void LoadHomeScene();
  bl::Routine LoadScene(int sceneIndex);

  static inline bool isGamePaused_ = false;
  static inline bool isGameFinished_ = false;
};

}  // namespace Brassfire
