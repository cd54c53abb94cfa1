/*
 * Binds the content type name "Animator" to the Animator class in the shared ComponentRegistry.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animator.h"
#include "platform/content/ComponentRegistry.h"

namespace Platform {

void RegisterAnimationComponents() { ComponentRegistry::Instance().Register<Animator>("Animator"); }

}  // namespace Platform
