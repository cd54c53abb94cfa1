/*
 * Loads the two authored events raised by racer contacts.
 */
#include "game/level/TriggerEvents.h"

#include "platform/content/FieldReader.h"

void TriggerEvents::Reflect(Platform::FieldReader& f) { f("onRacerEnter", onRacerEnter)("onRacerExit", onRacerExit); }
