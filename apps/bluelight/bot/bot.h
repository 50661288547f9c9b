// Bot: plays the game the way a player would, to prove it can be played
// from end to end. It reads the scene each frame (where the car is, which
// panel shows, where the soldiers stand) and acts only through the inputs a
// player has: keys, mouse and taps on the screen. Never a teleport, never
// a debug button.
//
// Its plan is a list of goals (every chase level, every parking level,
// then the shooting range, or one level). Each frame, in the input stage:
//   1. The scene says which part of the game is up: the startup chain, the
//      privacy gate, the menu, a chase or parking level, the shooter's
//      menu or "Range_1".
//   2. That part's player takes one step: a tap on the button that leads
//      on (once it shows and takes taps; a short pause after each), or the
//      keys that walk, drive or aim this frame.
//   3. A level's end is read off its panels: a completion panel ends the
//      goal as "completed", a failure panel as "failed" (tried again up to
//      twice). A goal that runs out of time fails too.
// The table holds one row per goal: its time and outcome, and for the range
// its kills. The run quits when the plan is done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/bluelight/options.h"
#include "engine/core/runtime.h"

namespace bot {

struct Goal {
  enum Kind { Chase, Parking, Range } kind = Chase;
  int level = 0;
  std::string Name() const;
};

struct Row {
  std::string goal;
  double seconds = 0;  // from the level's start to its end
  std::string outcome;  // "completed" or "failed"
  int kills = -1;       // the range only
  int attempts = 1;
};

// Every chase level, every parking level, then the range.
std::vector<Goal> WholeGame();
// The plan a run asks for: the --level given (its scene becomes the first
// one when --start is not given), else the whole game.
std::vector<Goal> PlanFor(app::Options& options);

class Bot : public bl::Module {
 public:
  explicit Bot(std::vector<Goal> plan);
  ~Bot() override;

  void OnStage(bl::Stage stage) override;
  void OnSceneLoaded(bl::Scene& scene) override;

  // Standing, the bot lets go of every key and does nothing (a benchmark
  // keeps a fight going that way).
  void Stand(bool standing);
  bool Done() const;
  const std::vector<Row>& Table() const;
  // The table as the run prints it.
  std::string TableText() const;
  // True when every row completed (and the range has its kills).
  bool AllCompleted() const;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace bot
