/*
 * Numbers objects from 1 and keeps each life block until its last holder lets go.
 */
#include "platform/core/Object.h"

namespace Platform {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : life_(new LifeBlock), id_(nextObjectId++) {}

Object::~Object() {
  life_->alive = false;
  if (--life_->handles == 0) delete life_;
}

}  // namespace Platform
