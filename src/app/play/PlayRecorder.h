// What `capeline play` writes for whoever drives or studies the window from outside (the tests
// that click the real window with X input among them), after every frame:
//   - with a trace file, the race trace line of `capeline race --trace` while a race's racers
//     exist (each racer's position, speed, form and segment);
//   - with a controls file, whenever it changes, one JSON line listing every button and field
//     a click can reach now, by UI path, with its rectangle in window pixels (top-left origin):
//     {"frame":N,"controls":[{"path":"ui/mainPanel/playButton","x":..,"y":..,"w":..,"h":..}]}
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace TX::Structure {
class SuperHeroController;
}

class PlayRecorder final : public Platform::EngineSystem {
 public:
  // Empty paths write nothing. False with `error` when a file cannot be opened.
  bool Open(const std::string& tracePath, const std::string& controlsPath, std::string& error);
  void EndOfFrame() override;

 private:
  std::ofstream trace_;
  std::ofstream controls_;
  long frame_ = 0;
  std::string lastControls_;
  std::vector<TX::Structure::SuperHeroController*> racers_;
};
