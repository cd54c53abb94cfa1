#include "game/presentation/CameraController.h"

void CameraController::Awake() {
  inst = this;
  isSetup = true;
}

void CameraController::OnDestroy() {
  if (inst == this) {
    inst = nullptr;
    isSetup = false;
  }
}
