#include "platform/ui/ModelStage.h"

#include "platform/content/FieldReader.h"

namespace Platform {

ModelStage::ModelStage() {
  SetColor({0, 0, 0, 0});
  SetRaycastTarget(false);
}

void ModelStage::Reflect(FieldReader& fields) {
  Graphic::Reflect(fields);
  fields.Within("spin", spin_, -720, 720)("floorColor", floorColor_);
}

}  // namespace Platform
