/*
 * Mirrors the list of simulated ads into UI objects under one root object. Each frame AfterUpdate
 * makes sure the root exists, reduces the list to a short text of networks and formats, and
 * rebuilds all the children only when that text changes; otherwise just the countdown label is
 * updated. Rebuild hands banners and MRECs to Box and a single full-screen ad to FullScreen. The
 * close button acts on the ads, not on the overlay, which follows at its next AfterUpdate.
 */
#include "sim/AdOverlay.h"

#include <cctype>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Sim {

using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vector2;

namespace {

constexpr float kScreenUnits = 360;  // the networks' screen width

// `at` is measured from `anchor`, a point of the parent's rectangle ((0, 0) its bottom left).
RectTransform* Node(GameObject& parent, std::string name, Vector2 at, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
  GameObject* g = Platform::Engine::Current().CreateObject(std::move(name), &parent.transform());
  auto* rect = g->AddComponent<RectTransform>();
  // With both anchors on one point the rectangle does not stretch with its parent, so the size
  // delta is its whole size.
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

Platform::Image* Panel(GameObject& parent, std::string name, Vector2 at, Vector2 size, Color color) {
  auto* image = Node(parent, std::move(name), at, size)->gameObject().AddComponent<Platform::Image>();
  image->SetColor(color);
  return image;
}

Platform::Text* Label(GameObject& parent, std::string name, std::string text, Vector2 at, Vector2 size, float fontSize,
                      Color color = Color::White()) {
  auto* label = Node(parent, std::move(name), at, size)->gameObject().AddComponent<Platform::Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(Platform::TextAnchor::MiddleCenter);
  // A label must not catch the tap meant for the graphic under it.
  label->SetRaycastTarget(false);
  return label;
}

std::string Upper(std::string s) {
  // toupper needs a value in unsigned char's range; a negative char from a multi-byte character
  // would be undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string AdOverlay::Countdown(const AdOnScreen& ad) {
  // Rounded up, so 4.2 seconds left read as 5 and the final wording appears only once no time is
  // left.
  int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
  if (ad.format == "rewarded")
    return seconds > 0 ? "Reward in " + std::to_string(seconds) + " s (closing now gives none)" : "Reward earned";
  return seconds > 0 ? "Ends in " + std::to_string(seconds) + " s" : "Ended";
}

void AdOverlay::AfterUpdate(float, float) {
  Platform::Engine& engine = Platform::Engine::Current();
  if (!root_) {
    GameObject* root = engine.CreateObject(kRootName);
    root->AddComponent<Platform::Canvas>()->SetSortingOrder(kSortingOrder);
    engine.DontDestroyOnLoad(*root);
    root_ = root;
    // A new root has no children; forgetting the old text makes the comparison below rebuild it if
    // ads are up.
    shown_.clear();
  }
  std::vector<AdOnScreen> ads = ads_.OnScreen();
  std::string shown;
  // Only network and format enter the text, so the seconds running down do not cause a rebuild.
  for (const AdOnScreen& ad : ads) shown += ad.network + "/" + ad.format + ";";
  if (shown != shown_) {
    shown_ = shown;
    Rebuild(ads);
  }
  // OnScreen lists full-screen ads after the banners, so the last entry is the one in front;
  // without a full-screen ad there is no countdown label to update.
  if (auto* countdown = countdown_.Get(); countdown && !ads.empty()) countdown->SetText(Countdown(ads.back()));
}

void AdOverlay::Rebuild(const std::vector<AdOnScreen>& ads) {
  std::vector<GameObject*> children;
  // The pointers are copied first because destroying a child changes the list being walked.
  for (auto& child : root_->children()) children.push_back(&*child);
  for (GameObject* child : children) Platform::Engine::Current().DestroyImmediate(*child);
  countdown_ = nullptr;
  const AdOnScreen* front = nullptr;
  for (const AdOnScreen& ad : ads) {
    if (ad.format == "banner" || ad.format == "mrec") Box(ad);
    else front = &ad;
  }
  if (front) FullScreen(*front);
}

void AdOverlay::Box(const AdOnScreen& ad) {
  // Placed by the window's edges as the network places it by the phone screen's, at the size
  // it has on the phone; a full-width banner spans the window.
  float k = reference_.x / kScreenUnits;
  const bool fullWidth = ad.size.x < 0;
  // With a reference width of 1080, k is 3 and a 320 x 50 banner becomes 960 x 150. Zero width
  // goes with the stretched anchors below.
  Vector2 size{fullWidth ? 0 : ad.size.x * k, ad.size.y * k};
  auto* box = Panel(*root_, ad.format, {}, size, {0.96f, 0.86f, 0.35f, 1});
  auto* rect = box->GetComponent<RectTransform>();
  // Ad anchors count y from the top and UI anchors from the bottom, so a bottom banner's {0.5, 1}
  // turns into {0.5, 0}. An explicit offset is measured from the top-left corner instead.
  Vector2 anchor = ad.offset ? Vector2{0, 1} : Vector2{ad.anchor.x, 1 - ad.anchor.y};
  rect->SetAnchorMin({fullWidth ? 0 : anchor.x, anchor.y});
  rect->SetAnchorMax({fullWidth ? 1 : anchor.x, anchor.y});
  // Using the anchor as pivot puts the box's own edge on the window's edge, so it lies inside.
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(ad.offset ? Vector2{ad.offset->x * k, -ad.offset->y * k} : Vector2{});
  Label(box->gameObject(), "label", "AD · " + Upper(ad.format) + " · " + ad.network, {},
        {fullWidth ? reference_.x : size.x, size.y}, std::min(48.0f, size.y * 0.4f), {0.15f, 0.12f, 0.05f, 1});
}

void AdOverlay::FullScreen(const AdOnScreen& ad) {
  GameObject& screen = Node(*root_, "fullScreen", {}, {})->gameObject();
  auto* rect = screen.GetComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});  // the whole window, beyond the phone's screen too
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  screen.AddComponent<Platform::Image>()->SetColor({0.06f, 0.06f, 0.10f, 0.96f});
  // The texts about the window's middle (they fit a landscape window's height too), the close
  // button in its top-right corner.
  Label(screen, "title", "AD", {0, 320}, {800, 200}, 160);
  Label(screen, "format", Upper(ad.format) + " · " + ad.network, {0, 170}, {1000, 100}, 56, {0.8f, 0.8f, 0.9f, 1});
  countdown_ = Label(screen, "countdown", Countdown(ad), {0, 0}, {1000, 120}, 52, {1.0f, 0.85f, 0.3f, 1});
  auto* close = Node(screen, "closeButton", {-110, -110}, {140, 140}, {1, 1});
  auto* image = close->gameObject().AddComponent<Platform::Image>();
  auto* button = close->gameObject().AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  // The listener holds the ads by reference and not the overlay; the ads have to outlive the
  // button.
  button->onClick().AddListener([&ads = ads_] { ads.CloseFullScreenAd(); });
}

}  // namespace Sim
