/*
 * Binds the five widget references of a hero button to their content keys.
 */
#include "game/ui/SelectionButton.h"

#include "platform/content/FieldReader.h"

void SelectionButton::Reflect(Platform::FieldReader& f) {
  f("mainButton", mainButton)("buttonIcon", buttonIcon)("highLighterIcon", highLighterIcon)(
      "mainButtonIcon", mainButtonIcon)("tutorialHand", tutorialHand);
}
