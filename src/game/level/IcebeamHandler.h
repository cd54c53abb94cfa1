// The beam of an ice-beam machine: a two-point line from the machine (startPoint) to an end
// point that follows the beam's moving default target every frame.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

class IcebeamHandler : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::LineRenderer> lineRenderer;
  Platform::Ref<Platform::Transform> startPoint, endPoint, rayDefaultMovement;

  std::string_view TypeName() const override { return "IcebeamHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Start() override {
    if (!lineRenderer || !startPoint) return;
    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, LinePoint(startPoint->position()));
  }
  void Update() override {
    if (endPoint && rayDefaultMovement) endPoint->SetPosition(rayDefaultMovement->position());
    if (lineRenderer && endPoint && lineRenderer->positionCount() >= 2)
      lineRenderer->SetPosition(1, LinePoint(endPoint->position()));
  }

 private:
  // A world point in the line's own space (a line that is not in world space moves with its object).
  Platform::Vector3 LinePoint(Platform::Vector3 world) const {
    return lineRenderer->useWorldSpace() ? world : lineRenderer->transform().InverseTransformPoint(world);
  }
};
