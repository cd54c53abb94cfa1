// UIManager's hero progression: the upgrade cards of the main menu and the unlock of the
// hero earned by playing.
#include <algorithm>
#include <cmath>

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/ui/Extensions.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/prefs/PreferenceStore.h"

using AddOns::Extensions;
using AddOns::Prefs;
using namespace KorvaneMonetization::EventsTracking;

namespace {

// Indexed by the level a hero holds before the upgrade: going from level 3 to 4 costs 400. There
// is one entry for each level below kMaxLevel, so raising the maximum needs new entries here, or
// the last price repeats.
constexpr int kUpgradeCosts[] = {200, 300, 350, 400, 450, 500, 550, 600, 800, 900};
constexpr int kMaxLevel = 10;
// Must lie outside 0 to 9, the levels TakeForm is asked for; otherwise a form already placed would
// be found again.
constexpr int kPlaced = 100;  // in memory only: the form is on a card

EventsTracker* Tracker() { return EventsTracker::Instance; }


std::string FormName(int form) { return std::string(EnumName(static_cast<SuperHeroType>(form))); }

// Either button may be absent from a card, so null ones are skipped.
void SetButtonsInteractable(UpgradeButton& card, bool value) {
  for (Platform::Button* b : {card.buyButton.Get(), card.adWatchButton.Get()})
    if (b) b->SetInteractable(value);
}

void ClearListeners(UpgradeButton& card) {
  for (Platform::Button* b : {card.buyButton.Get(), card.adWatchButton.Get()})
    if (b) b->onClick().RemoveAllListeners();
}

// The first form holding `level`, marked as placed.
int TakeForm(std::vector<int>& levels, int level) {
  // Marking the entry lets two forms of equal level land on two cards: with levels {2, 2} the
  // first call for 2 returns index 0, the second index 1 and a third -1.
  auto it = std::find(levels.begin(), levels.end(), level);
  if (it == levels.end()) return -1;
  *it = kPlaced;
  return static_cast<int>(it - levels.begin());
}

}  // namespace

// A level outside the table takes the nearest price: -1 costs 200, and 10 or more costs 900.
int UIManager::GetUpgradeCost(int finalLevel) {
  if (finalLevel < 0) return kUpgradeCosts[0];
  if (finalLevel >= static_cast<int>(std::size(kUpgradeCosts))) return kUpgradeCosts[std::size(kUpgradeCosts) - 1];
  return kUpgradeCosts[finalLevel];
}

// Level 7 gives s = 3.5: stars 0 to 2 are full, star 3 is filled to 0.5 and star 4 is empty. At
// level 10 full is 5, so no star takes the partial branch.
void UIManager::DrawStars(const UpgradeButton& card, int level) {
  float s = static_cast<float>(level) / kMaxLevel * 5;
  int full = static_cast<int>(std::floor(s));
  for (int i = 0; i < static_cast<int>(card.starImages.size()); ++i) {
    Platform::Image* star = card.starImages[static_cast<std::size_t>(i)].Get();
    if (!star) continue;
    star->SetFillAmount(i < full ? 1.0f : i == full ? s - static_cast<float>(full) : 0.0f);
  }
}

// Negative levels are left out entirely, while level 10 enters the sorted list but not the count.
// With levels {-1, 3, 10, 0} and three cards, n is 2 and sorted goes from {0, 3, 10} to {0, 3}.
UIManager::Candidates UIManager::ReadCandidates() const {
  Prefs::CreateHeroLevelListIfMissing();
  Candidates c;
  Prefs::HeroLevelList list = Prefs::HeroLevels();
  c.levels.assign(list.begin(), list.end());
  int upgradable = static_cast<int>(std::count_if(c.levels.begin(), c.levels.end(), [](int l) { return l >= 0 && l < kMaxLevel; }));
  c.n = std::min(upgradable, static_cast<int>(UpgradeButtons.size()));
  for (int l : c.levels)
    if (l >= 0) c.sorted.push_back(l);
  std::sort(c.sorted.begin(), c.sorted.end());
  // This only ever shortens the list: n counts levels below 10, which sort first, so the cut also
  // drops every maxed hero.
  c.sorted.resize(static_cast<std::size_t>(c.n));
  return c;
}

// Puts a form on a card and arms its buttons. The form must not be negative, since it indexes the
// icons; a form past the end of the icon list keeps the card's former picture.
void UIManager::FillCard(UpgradeButton& card, int form, int level) {
  int price = GetUpgradeCost(level);
  if (card.buttonIcon && form < static_cast<int>(superHeroUiIcons.size()))
    card.buttonIcon->SetSprite(superHeroUiIcons[static_cast<std::size_t>(form)]);
  if (card.priceText) card.priceText->SetText(std::to_string(price));
  if (card.mainButton) card.mainButton->SetActive(true);
  card.cost = static_cast<float>(price);
  card.lvl = level;
  card.type = form;
  DrawStars(card, level);
  // One of the two buttons shows, never both: buying when the cash covers the price, including an
  // exact match, and the ad otherwise.
  bool affordable = price <= Prefs::UserCash();
  if (card.buyButton) card.buyButton->gameObject().SetActive(affordable);
  if (card.adWatchButton) card.adWatchButton->gameObject().SetActive(!affordable);
  // A card is refilled many times; without this, one press would also run the handlers of the
  // forms it showed before.
  ClearListeners(card);
  Platform::Ref<UIManager> self = this;
  // The handler captures the form, not the card, and UpgradeHero looks the card up again by its
  // type.
  if (card.buyButton) card.buyButton->onClick().AddListener([self, form] {
    if (self) self->UpgradeHero(form, false);
  });
  if (card.adWatchButton) card.adWatchButton->onClick().AddListener([self, form] {
    if (self) self->UpgradeHero(form, true);
  });
}

// Rebuilds the cards from the stored levels. Every card is first hidden and emptied, then the
// first n are filled in rising order of level, so the least upgraded heroes come first and unused
// cards stay hidden.
void UIManager::CalculateHerosData() {
  Candidates c = ReadCandidates();
  for (UpgradeButton& card : UpgradeButtons) {
    if (card.mainButton) card.mainButton->SetActive(false);
    SetButtonsInteractable(card, true);
    for (auto& star : card.starImages)
      if (star) star->SetFillAmount(0);
    card.type = 0;
  }
  for (int k = 0; k < c.n; ++k) {
    int level = c.sorted[static_cast<std::size_t>(k)];
    int form = TakeForm(c.levels, level);
    if (form >= 0) FillCard(UpgradeButtons[static_cast<std::size_t>(k)], form, level);
  }
  if (upgradeVehicles) upgradeVehicles->SetActive(c.n > 0);
}

// Must run after the cash changes, because one purchase can put the other cards out of reach.
// UpgradeHero subtracts the cost without comparing it, so the choice of button is what ties a
// purchase to the cash.
void UIManager::ShowBuyOrAd() {
  int cash = Prefs::UserCash();
  for (UpgradeButton& card : UpgradeButtons) {
    bool affordable = card.cost <= static_cast<float>(cash);
    if (card.buyButton) card.buyButton->gameObject().SetActive(affordable);
    if (card.adWatchButton) card.adWatchButton->gameObject().SetActive(!affordable);
  }
}

// Handles a press on either button of a card. The card is released at once, then the level is
// raised, straight away for cash or after the ad is earned, and FillStar animates the result and
// refills the card.
void UIManager::UpgradeHero(int hero, bool adWatch) {
  PlayTapSoundAndHaptics();
  auto it = std::find_if(UpgradeButtons.begin(), UpgradeButtons.end(), [hero](const UpgradeButton& c) { return c.type == hero; });
  if (it == UpgradeButtons.end()) return;
  std::size_t index = static_cast<std::size_t>(it - UpgradeButtons.begin());
  UpgradeButton& card = *it;
  // With the type cleared, a second press finds no card for this hero, and FillStar later counts
  // this card as free. The level and cost stay in the card because the steps below still read
  // them.
  card.type = 0;
  SetButtonsInteractable(card, false);
  ClearListeners(card);
  auto form = static_cast<SuperHeroType>(hero);
  // Boy and Superman have no level raised here; for the others the new level is the card's level
  // plus one.
  auto raise = [form](int lvl) {
    if (form != SuperHeroType::Boy && form != SuperHeroType::Superman) Prefs::SetHeroLevel(form, lvl + 1);
  };
  if (adWatch) {
    ShowBuyOrAd();  // before the ad's answer
    Platform::Ref<UIManager> self = this;
    // The answer may come much later, so the card is reached by a checked index and not through a
    // reference held across the wait.
    PlayRewardedAd(AdCallLocation::SuperHeroUpgrade, [self, index, hero, form, raise](bool earned) {
      if (!earned || !self || index >= self->UpgradeButtons.size()) return;
      // Sent before raise, so the event carries the level held before the upgrade, as levelBefore
      // does in the cash branch.
      if (Tracker())
        Tracker()->TrackGameItemPurchased(Prefs::CurrentLevelIndexPlaying(), PurchasableGameItemType::SuperHeroUpgrade,
                                          FormName(hero), Prefs::HeroLevel(form), 0, GameItemPurchaseSources::RewardedAd);
      raise(self->UpgradeButtons[index].lvl);
      self->StartCoroutine("FillStar", self->FillStar(index));
    });
  } else {
    int cost = static_cast<int>(card.cost);
    int levelBefore = Prefs::HeroLevel(form);
    Platform::PreferenceGroup purchase;  // the cash and the new level, together
    Prefs::SetUserCash(Prefs::UserCash() - cost);
    UpdateLevelText();
    if (Tracker()) {
      Tracker()->TrackSpendingTransaction(GameItemPurchaseSources::Cash, cost, Prefs::UserCash(),
                                          PurchasableGameItemType::SuperHeroUpgrade, Prefs::CurrentLevelIndexPlaying());
      Tracker()->TrackGameItemPurchased(Prefs::CurrentLevelIndexPlaying(), PurchasableGameItemType::SuperHeroUpgrade,
                                        FormName(hero), levelBefore, cost, GameItemPurchaseSources::Cash);
    }
    // Stays within the life of the preference group and ahead of FillStar, which picks the next
    // hero from the stored levels. The card's own lvl keeps the old value, the point from which
    // the star animation starts.
    raise(card.lvl);
    StartCoroutine("FillStar", FillStar(index));
    ShowBuyOrAd();
  }
}

// Runs in three phases of about an eighth of a second each: fill the star, shrink the card, then
// grow it back with the next hero. If no further hero is waiting, the card is hidden after the
// shrink.
Platform::Routine UIManager::FillStar(std::size_t cardIndex) {
  // Looked up anew after each wait, since the card list may change between frames.
  auto card = [this, cardIndex]() -> UpgradeButton* {
    return cardIndex < UpgradeButtons.size() ? &UpgradeButtons[cardIndex] : nullptr;
  };
  if (!card()) co_return;
  int stars = static_cast<int>(card()->starImages.size());
  float level = static_cast<float>(card()->lvl);
  // At level 3 with five stars, span is 1.5, so star 1 goes from 0.5 to 1. At level 4, span is 2
  // and star 2 goes from 0 to 0.5.
  float span = level / kMaxLevel * static_cast<float>(stars);
  int f = static_cast<int>(std::floor(span));
  float from = span - static_cast<float>(f);
  float to = (level + 1) / kMaxLevel * static_cast<float>(stars) - static_cast<float>(f);
  for (float t = 0; t < 1;) {
    // The cap at 1 makes the last step land exactly on the target, however long the frame was.
    t = std::min(1.0f, t + 8 * Platform::Time::deltaTime());
    if (UpgradeButton* c = card(); c && f < stars && c->starImages[static_cast<std::size_t>(f)])
      c->starImages[static_cast<std::size_t>(f)]->SetFillAmount(from + (to - from) * t);
    co_await Platform::NextFrame();
  }
  Platform::Vector3 start = card() && card()->mainButton ? card()->mainButton->transform().localScale() : Platform::Vector3::One();
  for (float t = 0; t < 1;) {
    t = std::min(1.0f, t + 8 * Platform::Time::deltaTime());
    if (UpgradeButton* c = card(); c && c->mainButton) c->mainButton->transform().SetLocalScale(start * (1 - t));
    co_await Platform::NextFrame();
  }
  // This pointer is held up to FillCard, which works because no co_await lies between; the growing
  // loop goes back to the look-up.
  UpgradeButton* c = card();
  if (!c) co_return;
  Candidates candidates = ReadCandidates();
  // The upgraded card has type 0 and is not counted, so a smaller number than n means that some
  // candidate is on no card.
  int shown = static_cast<int>(std::count_if(UpgradeButtons.begin(), UpgradeButtons.end(), [](const UpgradeButton& b) { return b.type != 0; }));
  if (shown < candidates.n) {
    SetButtonsInteractable(*c, true);
    for (auto& star : c->starImages)
      if (star) star->SetFillAmount(0);
    int pickedForm = -1, pickedLevel = 0;
    // Takes the least upgraded hero not yet on a card. The hero just upgraded can return: with
    // three cards and levels {3, 2, 2}, both heroes at 2 are already shown, so the first comes
    // back at level 3 for 400.
    for (int level : candidates.sorted) {
      int form = TakeForm(candidates.levels, level);
      if (form < 0) continue;
      bool onCard = false;
      for (int k = 0; k < candidates.n && k < static_cast<int>(UpgradeButtons.size()); ++k)
        if (UpgradeButtons[static_cast<std::size_t>(k)].type == form) onCard = true;
      if (!onCard) {
        pickedForm = form;
        pickedLevel = level;
        break;
      }
    }
    if (pickedForm < 0) {
      if (upgradeVehicles) upgradeVehicles->SetActive(candidates.n > 0);
      co_return;
    }
    FillCard(*c, pickedForm, pickedLevel);
    for (float t = 0; t < 1;) {
      t = std::min(1.0f, t + 8 * Platform::Time::deltaTime());
      if (UpgradeButton* grown = card(); grown && grown->mainButton)
        grown->mainButton->transform().SetLocalScale(Platform::Vector3::One() * t);
      co_await Platform::NextFrame();
    }
    if (UpgradeButton* grown = card(); grown && grown->mainButton)
      grown->mainButton->transform().SetLocalScale(Platform::Vector3::One());
  } else if (c->mainButton) {
    c->mainButton->SetActive(false);
  }
  // Hides the whole block once no hero is left with a level from 0 to 9.
  if (upgradeVehicles) upgradeVehicles->SetActive(candidates.n > 0);
}

// The step between a won race and the level-complete panel. It goes straight on when the level has
// no progression (both values 0), when its hero is already unlocked or when there is no panel to
// open.
void UIManager::OpenVehicleProgression() {
  if (gameplayPanel) gameplayPanel->SetActive(false);
  UpdateLevelText();
  SuperHeroProgressionStat stat = PanelManager::CurrentProgressionStat(levelMakerManager.Get());
  Platform::Vector2 p = stat.superHeroProgression;
  if ((p.x == 0 && p.y == 0) || IsSuperHeroUnlocked(stat.superHeroType) || !vehicleProgression) {
    OnLevelCompleted();
    return;
  }
  // Set before the panel opens, because UnlockVehicle ignores presses until then.
  _buttonInteraction2 = true;
  vehicleProgression->OpenPanel();
}

// Offers the hero early for a rewarded ad. The flag is dropped before the ad starts, so repeated
// taps cannot request a second one, and it is given back only if the reward is not earned.
void UIManager::UnlockVehicle() {
  if (!_buttonInteraction2) return;
  _buttonInteraction2 = false;
  Platform::Ref<UIManager> self = this;
  PlayRewardedAd(AdCallLocation::EarlySuperHero, [self](bool earned) {
    if (!self) return;
    UIManager& ui = *self;
    if (!earned) {
      ui._buttonInteraction2 = true;
      return;
    }
    if (InTutorial() && Tracker())
      Tracker()->TrackTutorialStepStatus(TutorialStepType::adRewardedShownEarlyHero, Prefs::CurrentLevelIndexPlaying(),
                                         Prefs::UserLev() - 1);
    if (!ui.levelMakerManager) return;
    const std::vector<LevelData>& levels = ui.levelMakerManager->levelsData;
    int playing = Prefs::CurrentLevelIndexPlaying();
    if (playing < 0 || playing >= static_cast<int>(levels.size())) return;
    SuperHeroType form = levels[static_cast<std::size_t>(playing)].level.superHeroProgressionStat.superHeroType;
    if (UIManager::IsSuperHeroUnlocked(form)) return;
    auto offers = [form](const LevelData& l) {
      return std::find(l.level.superHeroes.begin(), l.level.superHeroes.end(), form) != l.level.superHeroes.end();
    };
    // The hero is reached by jumping to the first level whose hero list contains it; if no level
    // offers it, nothing is stored.
    auto first = std::find_if(levels.begin(), levels.end(), offers);
    if (first == levels.end()) return;
    {
      Platform::PreferenceGroup jump;
      // Keeps the level just played before the next line overwrites the current index.
      Prefs::SetPreviousLevelIndexCompleted(playing);
      Prefs::SetCurrentLevelIndexPlaying(static_cast<int>(first - levels.begin()));
    }
    // Follows the jump, so the event reports the level jumped to and not the one just played.
    if (Tracker())
      Tracker()->TrackItemUnlocking(Prefs::CurrentLevelIndexPlaying(), PurchasableGameItemCategory::SuperHero,
                                    PurchasableGameItemType::SuperHeroUnlock, 0, 0, GameItemPurchaseSources::RewardedAd);
    PanelManager* panel = ui.vehicleProgression.Get();
    if (!panel) return;
    if (panel->NoThanksButton) panel->NoThanksButton->SetActive(false);
    if (panel->UnlockNowButton) panel->UnlockNowButton->SetActive(false);
    // The percentage counts up from the fill already reached: a fill of 0.4 runs from 40% to 100%
    // in 1.2 seconds, then the text disappears.
    float s = panel->UnlockedSuperHero2 ? panel->UnlockedSuperHero2->fillAmount() : 0;
    if (Platform::Text* percentage = panel->VehiclePercentage.Get()) {
      Platform::Ref<Platform::Text> text = percentage;
      Platform::Tweens::DOValue(100 * s, 100, 1.2f, [text](float v) {
        if (text) text->SetText(UiText::Percent(UiText::Fixed(v, 0)));
      })
          .SetTarget(percentage)
          .OnComplete([text] {
            if (text) text->gameObject().SetActive(false);
          });
    }
    if (panel->UnlockedSuperHero1) {
      Platform::Ref<PanelManager> owner = panel;
      // Lasts as long as the count, so the unlock button pops up when the picture is complete.
      Extensions::DOFillAmount(*panel->UnlockedSuperHero1, 1, 1.2f).OnComplete([owner] {
        if (owner && owner->UnlockButton) Extensions::PopUp(&owner->UnlockButton->transform(), 1.1f, 0.5f, 0, false, true);
      });
    }
  });
}

// Draws without replacement: from {3, 5, 7} with count 2, drawing index 1 takes 5 and leaves {3,
// 7}. Positions are unique, so a value repeated in the input can repeat in the result. When the
// input is too short, all of it is returned in its own order.
std::vector<int> UIManager::GetUniqueAvailableVehicles(const std::vector<int>& upgradesVehicle, int count) {
  std::vector<int> copy = upgradesVehicle;
  if (static_cast<int>(copy.size()) < count) {
    Platform::Log::Warning("Requested more unique values than available.");
    return copy;
  }
  std::vector<int> result;
  for (int i = 0; i < count; ++i) {
    int at = Platform::Random::Range(0, static_cast<int>(copy.size()));
    result.push_back(copy[static_cast<std::size_t>(at)]);
    copy.erase(copy.begin() + at);
  }
  return result;
}

// Each star is expected to have a second child carrying the fill image; stars without one are
// passed over. Everything is hidden and emptied first, so a lower level leaves nothing behind from
// a higher one.
void UIManager::UpdateStar(const std::vector<Platform::Ref<Platform::Transform>>& starsArray, int upgradeLevel,
                           float duration) {
  auto fillOf = [](Platform::Transform* star) -> Platform::Image* {
    return star && star->childCount() > 1 ? star->GetChild(1)->gameObject().GetComponent<Platform::Image>() : nullptr;
  };
  for (auto& star : starsArray) {
    if (!star) continue;
    for (int i = 0; i < std::min(2, star->childCount()); ++i) star->GetChild(i)->gameObject().SetActive(false);
    if (Platform::Image* fill = fillOf(star.Get())) fill->SetFillAmount(0);
  }
  // Level 6 gives m = 5 and c = 2: stars 0 and 1 are set to 0.5 at once and star 2 animates to
  // 0.25. Level 5 gives m = 4, so star 1 is the one that animates, to 0.5. Level 0 gives c = -1,
  // which show rejects.
  int m = upgradeLevel < 12 ? upgradeLevel - 1 : upgradeLevel;
  bool odd = m % 2 != 0;
  int c = odd ? (m - 1) / 2 : m / 2;
  auto show = [&](int index, float fill, float seconds) {
    if (index < 0 || index >= static_cast<int>(starsArray.size())) return;
    Platform::Image* image = fillOf(starsArray[static_cast<std::size_t>(index)].Get());
    if (!image) return;
    image->gameObject().SetActive(true);
    if (seconds > 0) Extensions::DOFillAmount(*image, fill, seconds);
    else image->SetFillAmount(fill);
  };
  if (odd) show(c, 0.25f, duration);
  for (int i = 0; i < c; ++i) show(i, 0.5f, !odd && i == c - 1 ? duration : 0);
}
