/*
 * Handlers on five channels, some guarded by the two static flags, pass on to private actions.
 * Each action sets the time scale or its flag before it raises its answering channel, so listeners
 * already read the new state. Replay and go-home end in one shared coroutine that announces the
 * unload and then loads the scene. The handlers bound in OnCreate have to be taken off again in
 * OnDestroy.
 */
#include "game/framework/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/framework/events.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void GameManager::ResetStatics() {
  isGamePaused_ = false;
  isGameFinished_ = false;
}

// The flags are static and survive a scene load, so without this reset a level replayed after a
// death would start as finished.
void GameManager::OnCreate() {
  isGamePaused_ = false;
  isGameFinished_ = false;
  Events::GamePauseRequested += Bind<&GameManager::OnGamePauseRequested>(this);
  Events::GameResumeRequested += Bind<&GameManager::OnGameResumeRequested>(this);
  Events::GameReplayRequested += Bind<&GameManager::OnGameReplayRequested>(this);
  Events::GameLoadHomeSceneRequested += Bind<&GameManager::OnGameLoadHomeSceneRequested>(this);
  Events::PlayerDied += Bind<&GameManager::OnPlayerDied>(this);
}

void GameManager::OnDestroy() {
  Events::GamePauseRequested -= Bind<&GameManager::OnGamePauseRequested>(this);
  Events::GameResumeRequested -= Bind<&GameManager::OnGameResumeRequested>(this);
  Events::GameReplayRequested -= Bind<&GameManager::OnGameReplayRequested>(this);
  Events::GameLoadHomeSceneRequested -= Bind<&GameManager::OnGameLoadHomeSceneRequested>(this);
  Events::PlayerDied -= Bind<&GameManager::OnPlayerDied>(this);
}

// A second request while paused is dropped, so GamePaused is raised once per pause.
void GameManager::OnGamePauseRequested() {
  if (isGamePaused_) return;
  PauseGame();
}

void GameManager::OnGameResumeRequested() {
  if (isGamePaused_) ResumeGame();
}

void GameManager::OnGameReplayRequested() { Replay(); }

void GameManager::OnGameLoadHomeSceneRequested() { LoadHomeScene(); }

void GameManager::OnPlayerDied() {
  if (isGameFinished_) return;
  FinishGame();
}

void GameManager::PauseGame() {
  if (isGameFinished_) return;
  bl::Time::SetTimeScale(0);
  isGamePaused_ = true;
  Events::GamePaused.Call();
}

// Resuming does not look at the finished flag: the pause menu of a finished
// game still closes.
void GameManager::ResumeGame() {
  bl::Time::SetTimeScale(1);
  isGamePaused_ = false;
  Events::GameResumed.Call();
}

void GameManager::FinishGame() {
  isGameFinished_ = true;
  Events::GameFinished.Call();
}

void GameManager::Replay() {
  bl::Time::SetTimeScale(1);
  Events::GameReplay.Call();
  StartRoutine(LoadScene(bl::Scenes::ActiveIndex()));
}

void GameManager::LoadHomeScene() {
  bl::Time::SetTimeScale(1);
  Events::GameLoadHomeScene.Call();
  int home = homeScene.empty() ? 0 : bl::Scenes::IndexOf(homeScene);
  if (home < 0) {
    bl::Log::Error("GameManager: home scene \"" + homeScene + "\" is not in the build list; going to build index 0");
    home = 0;
  }
  StartRoutine(LoadScene(home));
}

// Both callers set the time scale to 1 before they start this. Activation is held back until
// progress reaches 0.9; the loop then goes on frame by frame until the load is done.
bl::Routine GameManager::LoadScene(int sceneIndex) {
  Events::SceneUnload.Call();
  co_await bl::Seconds(0.1);
  auto load = bl::Scenes::LoadAsync(sceneIndex);
  load->allowSceneActivation = false;
  // A scene missing from the build list has been logged; there is nothing to wait for.
  while (!load->failed) {
    if (load->isDone) co_return;
    if (load->progress >= 0.9f) load->allowSceneActivation = true;
    co_await bl::NextFrame();
  }
}

}  // namespace Brassfire
