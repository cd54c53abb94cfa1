// The hub of the game's screens, reached through UIManager::Instance. What the race needs of
// it: the player's sound and haptics settings, the quality switches the effects read, the
// Superman power's timer widgets and the record of the power-up used in this race, the race
// HUD in use, the interaction lock when the player's racer dies, the screen blink, and the
// names given to computer racers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GameplayPanelHelper;
class PanelManager;

class UIManager : public Platform::Behaviour {
 public:
  static inline UIManager* Instance = nullptr;
  static constexpr float kBlinkSeconds = 1.1f;

  bool DisplayingSplashScreen = true;  // several operations do nothing while it is set
  bool SoundAllowed = false;
  bool HapticsAllowed = false;
  Platform::Ref<GameplayPanelHelper> gameplayPanelHelper;  // the race HUD in use
  Platform::Ref<Platform::GameObject> BlinkImage;           // full-screen flash
  Platform::Ref<Platform::GameObject> supermanButton;       // its first child carries the button
  Platform::Ref<Platform::GameObject> supermanTimerParent;
  Platform::Ref<Platform::Image> supermanFillImage;         // the Superman time left, 0..1
  // Quality switches read by the effects (lowered on low memory).
  bool canPlayParticles = true;
  bool canPlayFlashTrail = true;
  bool canShowBg = true;
  // The race result and the level captions.
  Platform::Ref<Platform::Text> winbarText;  // the finishing position
  Platform::Ref<Platform::Text> mainLevelText, gameplayLevelText, testingGameplayLevelText;
  Platform::Ref<PanelManager> levelFailPanelManager, vehicleProgression;
  std::vector<std::string> superHeroUiIcons;  // portrait sprites by SuperHeroType value
  std::string itemUsed = "none";  // "Superman" once the power-up was taken in this race

  // A random display name for a computer racer.
  std::string RandomPlayerName() const;
  // Locks every hero button of the HUD in use and the Superman button.
  void TurnOffInteraction();
  // Shows the blink image for kBlinkSeconds.
  void CallBlinkEffect();
  void StopBlinkEffect();
  // Writes the player's level ("关卡 {0}") into the level captions.
  void UpdateLevelText();
  // After a win: the level captions, then the hero-progression panel.
  void OpenVehicleProgression();

  std::string_view TypeName() const override { return "UIManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnDestroy() override;
};
