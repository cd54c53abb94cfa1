/*
 * Plays two ad networks, a consent service and audio ads inside the process, on a simulated clock.
 * A call from the game is journaled and its answer is put on the shared SimSchedule; AfterUpdate
 * advances the clock and runs what has come due, which raises the game's handlers. Full-screen ads
 * of both networks pass through one FullScreenShows, while banners are asked for their state
 * whenever the screen is listed. An answer can come due after its ad or view is gone, so it checks
 * a liveness flag, a weak pointer or a generation number before acting.
 */
#include "sim/OfflineAds.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Sim {

using Platform::AdError;
using Platform::FullScreenFormat;

namespace {

// Code of the errors that do not use a format's configured failureCode: an empty ad unit, a failed
// show, and a load before the start.
constexpr int kInternalErrorCode = 0;

// The tolerance absorbs rounding in the summed frame times: ten frames of 0.1 add up to
// 0.9999999999999999, which still reaches 1.
bool Reached(double now, double at) { return now + 1e-9 >= at; }

// These names go into the journal, pick the fill share and label the ad on screen. The overlay
// compares against "rewarded", so a changed spelling here changes its countdown text.
std::string_view FormatName(FullScreenFormat format) {
  switch (format) {
    case FullScreenFormat::Interstitial: return "interstitial";
    case FullScreenFormat::Rewarded: return "rewarded";
    case FullScreenFormat::AppOpen: return "appOpen";
  }
  return "";
}

// An empty unit fails whatever the settings say; other units fail only when listed.
bool IsFailingUnit(const SimAdFormat& format, std::string_view unit) {
  return unit.empty() || std::find(format.failingUnits.begin(), format.failingUnits.end(), unit) !=
                             format.failingUnits.end();
}

// A listed failing unit and a missed fill share give the same "No fill" error; only the empty unit
// has its own message.
AdError LoadError(const SimAdFormat& format, std::string_view unit) {
  if (unit.empty()) return {kInternalErrorCode, "Ad unit is empty"};
  return {format.failureCode, "No fill"};
}

JsonLine ErrorJson(const AdError& error) { return {{"code", error.code}, {"message", error.message}}; }

}  // namespace

// --- shared machinery -------------------------------------------------------------------

void SimSchedule::At(double delay, std::function<void()> call) {
  // A negative delay counts as zero. The call never runs inside At itself, even with no delay, but
  // in a RunDue pass; nextOrder_ keeps calls with the same due time in the order they were
  // scheduled.
  entries_.push_back({clock_.now + std::max(0.0, delay), nextOrder_++, std::move(call)});
}

// Runs the due calls one by one, earliest first, and searches afresh after each because a call may
// schedule more. If A is due at 1.0 and B at 1.5 and the clock jumps to 2.0, A runs before B, and
// a call A adds with no delay is due at 2.0, so it runs after B in the same pass.
void SimSchedule::RunDue() {
  for (;;) {
    auto due = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!Reached(clock_.now, it->at)) continue;
      if (due == entries_.end() || it->at < due->at || (it->at == due->at && it->order < due->order)) due = it;
    }
    if (due == entries_.end()) return;
    // The call is moved out and its entry erased before it runs, since it may add entries and make
    // the iterator invalid.
    std::function<void()> call = std::move(due->call);
    entries_.erase(due);
    call();
  }
}

// Spreads hits evenly instead of drawing at random, so runs repeat exactly. A try hits when the
// whole part of tries * share passes the hits so far: with share 0.5 tries 2, 4 and 6 hit; with
// 0.3 it is tries 4, 7 and 10. A constant share of 0 never hits and 1 hits each time.
bool EvenShare::Next(double share) {
  share = std::clamp(share, 0.0, 1.0);
  ++tries_;
  // The small addition guards the floor against rounding: 100 * 0.29 comes out just under 29 and
  // would delay that hit by one try.
  bool hit = std::floor(static_cast<double>(tries_) * share + 1e-9) > static_cast<double>(hits_);
  if (hit) ++hits_;
  return hit;
}

// Puts the ad in front of earlier ones and schedules the end of its time. The callbacks run in a
// fixed order: timeUp first, where a reward is granted, then closed. An ad closed early gets
// closed(false) and no timeUp.
void FullScreenShows::Show(std::string network, std::string format, double seconds, std::function<void()> timeUp,
                           std::function<void(bool)> closed) {
  long id = nextId_++;
  AdOnScreen ad;
  ad.network = std::move(network);
  ad.format = std::move(format);
  shows_.push_back({id, std::move(ad), schedule_.clock().now + seconds, false, std::move(closed)});
  schedule_.At(seconds, [this, id, timeUp = std::move(timeUp)] {
    // The ad is looked up by id because others may have been shown or closed in the meantime,
    // which makes a stored position useless.
    auto it = std::find_if(shows_.begin(), shows_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == shows_.end()) return;  // closed early
    // Set before timeUp runs, so that a close from now on reports a full run.
    it->ranItsTime = true;
    if (timeUp) timeUp();
    // With closedByPlayer set, the ad stays listed after its time until CloseFront is called.
    // Close searches for the id again, so it does not matter if timeUp has already closed the ad.
    if (!closedByPlayer) Close(id);
  });
}

// The front ad is the one shown last. Returns false when there was nothing to close.
bool FullScreenShows::CloseFront() {
  if (shows_.empty()) return false;
  Close(shows_.back().id);
  return true;
}

void FullScreenShows::Close(long id) {
  auto it = std::find_if(shows_.begin(), shows_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == shows_.end()) return;
  // The entry leaves the list before its callback runs, so closed can show the next ad or list the
  // screen without meeting this one. Closing the same id twice does nothing the second time.
  Entry entry = std::move(*it);
  shows_.erase(it);
  if (entry.closed) entry.closed(entry.ranItsTime);
}

void FullScreenShows::List(std::vector<AdOnScreen>& out) const {
  for (const Entry& e : shows_) {
    AdOnScreen ad = e.ad;
    // Clamped at zero for an ad that has run its time and waits to be closed.
    ad.secondsLeft = std::max(0.0, e.endsAt - schedule_.clock().now);
    out.push_back(std::move(ad));
  }
}

// The worker loop sleeps until a call is pending or the thread is to stop. It starts in the
// initialiser list, so the mutex, the condition variable, the pending call and the flags must be
// declared before thread_, or the loop could use them before they are constructed.
NotifierThread::NotifierThread()
    : thread_([this] {
        std::unique_lock lock(mutex_);
        for (;;) {
          wake_.wait(lock, [&] { return stop_ || pending_; });
          // A pending call goes before the stop request: the loop ends only once nothing is left
          // to run.
          if (!pending_) return;
          std::function<void()> call = std::move(pending_);
          pending_ = nullptr;
          // The lock is released while the call runs, so a long handler does not hold the mutex;
          // it is taken again before busy_ changes.
          lock.unlock();
          call();
          lock.lock();
          busy_ = false;
          wake_.notify_all();
        }
      }) {}

NotifierThread::~NotifierThread() {
  {
    // Setting stop_ under the lock keeps the worker from missing the wake-up between testing its
    // condition and falling asleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// Runs the call on the worker and blocks until it has returned, which is why callers may pass
// lambdas that capture their locals by reference. There is one pending slot, so calls must come
// one at a time, and not from inside a running call: the worker would wait for itself.
void NotifierThread::RunAndWait(std::function<void()> call) {
  std::unique_lock lock(mutex_);
  pending_ = std::move(call);
  busy_ = true;
  wake_.notify_all();
  // Both sides sleep on the same condition variable, so each wakes with notify_all and tests its
  // own condition.
  wake_.wait(lock, [&] { return !busy_; });
}

// --- first network ----------------------------------------------------------------------

namespace {

// Shared by a view or ad and the events scheduled for it, so that an event for one that is
// gone does nothing.
struct Liveness {
  bool alive = true;
};

// Where a banner position of the first network puts a view on screen.
Platform::Vector2 AnchorOf(Platform::AdPosition position) {
  using P = Platform::AdPosition;
  // Fractions of the screen with y counted from the top, so Bottom is {0.5, 1}. A value outside
  // the enumeration ends up at the bottom centre.
  switch (position) {
    case P::Top: return {0.5f, 0};
    case P::Bottom: return {0.5f, 1};
    case P::TopLeft: return {0, 0};
    case P::TopRight: return {1, 0};
    case P::BottomLeft: return {0, 1};
    case P::BottomRight: return {1, 1};
    case P::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 1};
}

// A banner or MREC view. LoadAd schedules the outcome, and the view is listed on screen once it is
// both loaded and visible. Payment is reported at the moment the two come together, whichever is
// last.
class SimBannerView final : public Platform::BannerView, public OfflineAdmob::ViewOnScreen {
 public:
  SimBannerView(OfflineAdmob& network, int id, std::string unit, bool isMrec, Platform::AdSize size,
                Platform::AdPosition position)
      : network_(network), id_(id), unit_(std::move(unit)), isMrec_(isMrec), size_(size), position_(position) {
    // The network keeps this raw pointer until the destructor takes it back, so the network must
    // outlive its views.
    network_.Register(this);
  }
  ~SimBannerView() override {
    // Scheduled loads hold their own reference to life_ and can read the flag after the view
    // itself is gone.
    life_->alive = false;
    network_.Unregister(this);
  }

  bool OnScreen(AdOnScreen& out) const override {
    if (!visible_ || !loaded_ || destroyed_) return false;
    out.network = std::string(OfflineAdmob::ServiceName);
    out.format = isMrec_ ? "mrec" : "banner";
    out.size = {static_cast<float>(size_.width), static_cast<float>(size_.height)};
    out.anchor = AnchorOf(position_);
    return true;
  }

  // Each load takes a new generation number and puts the view back to not loaded. If a second load
  // starts before the first has answered, the first finds an old number and drops out, so one
  // answer arrives.
  void LoadAd(const Platform::AdRequest& request) override {
    JsonLine extras = JsonLine::object();
    for (const auto& [key, value] : request.extras) extras[key] = value;
    Journal("bannerLoad", {{"extras", extras}});
    loaded_ = false;
    ++generation_;
    const SimAdFormat& format = Format();
    network_.schedule().At(format.loadLatency, [this, life = life_, generation = generation_] {
      // life must be tested first: the other two conditions read members through this, which
      // dangles once the view is destroyed.
      if (!life->alive || destroyed_ || generation != generation_) return;
      const SimAdFormat& settings = Format();
      // The share is advanced before the unit is checked, so a failing unit uses up a try as well.
      // All banner views of the network share one count, and all MRECs another.
      bool fills = network_.Share(isMrec_ ? "mrec" : "banner").Next(settings.fillRate);
      if (IsFailingUnit(settings, unit_) || !fills) {
        AdError error = LoadError(settings, unit_);
        Journal("bannerLoadFailed", {{"error", ErrorJson(error)}});
        if (OnBannerAdLoadFailed) network_.Notify([&] { OnBannerAdLoadFailed(error); });
        return;
      }
      loaded_ = true;
      Journal("bannerLoaded");
      if (OnBannerAdLoaded) network_.Notify([&] { OnBannerAdLoaded(); });
      if (visible_) Paid();
    });
  }
  void Show() override {
    Journal("bannerShow");
    bool wasVisible = visible_;
    visible_ = true;
    // Showing a view that is already visible is not paid again; hiding and showing a loaded one
    // is.
    if (loaded_ && !wasVisible) Paid();
  }
  void Hide() override {
    Journal("bannerHide");
    visible_ = false;
  }
  // The object lives on until its owner frees it, but destroyed_ is never reset: the view stays
  // off the list and a load still under way is dropped.
  void Destroy() override {
    Journal("bannerDestroy");
    destroyed_ = true;
    visible_ = false;
  }

 private:
  const SimAdFormat& Format() const { return isMrec_ ? network_.settings().mrec : network_.settings().banner; }
  // Each line names the view, its format and its unit before the call's own fields; an extra field
  // with one of these names would overwrite it.
  void Journal(std::string_view call, JsonLine extra = JsonLine::object()) {
    JsonLine fields = {{"view", id_}, {"format", isMrec_ ? "mrec" : "banner"}, {"unit", unit_}};
    for (const auto& [key, value] : extra.items()) fields[key] = value;
    network_.journal().Write(call, fields);
  }
  void Paid() {
    // Revenue is turned into millionths of the currency unit and rounded: 0.0123 becomes 12300.
    Platform::AdValue value{std::llround(Format().revenue * 1e6), network_.settings().currency};
    Journal("paid", {{"valueMicros", value.valueMicros}, {"currency", value.currencyCode}});
    if (OnAdPaid) network_.Notify([&] { OnAdPaid(value); });
  }

  OfflineAdmob& network_;
  int id_;
  std::string unit_;
  bool isMrec_;
  Platform::AdSize size_;
  Platform::AdPosition position_;
  bool loaded_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
  long generation_ = 0;
  std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
};

// One loaded full-screen ad, good for a single successful show. It must be owned by a shared_ptr,
// as LoadFullScreenAd creates it, because Show hands weak pointers to the events it schedules.
class SimFullScreenAd final : public Platform::FullScreenAd, public std::enable_shared_from_this<SimFullScreenAd> {
 public:
  SimFullScreenAd(OfflineAdmob& network, FullScreenFormat format, std::string unit)
      : network_(network), format_(format), unit_(std::move(unit)) {}

  bool CanShowAd() override { return !shown_ && !destroyed_; }
  void Show(std::function<void()> onUserEarnedReward) override {
    Journal("show");
    const SimAdFormat& settings = network_.FormatSettings(format_);
    // Scheduled events do not keep the ad alive. If the game drops its last reference, the ad
    // still runs its time on screen, but its remaining events are silently skipped.
    std::weak_ptr<SimFullScreenAd> self = weak_from_this();
    if (!CanShowAd() || settings.showFails) {
      // The failure is answered through the schedule, so the handler never runs while the game is
      // still inside Show. With showFails set, shown_ stays false and CanShowAd keeps its answer.
      network_.schedule().At(0, [self] {
        auto ad = self.lock();
        if (!ad) return;
        AdError error{kInternalErrorCode, ad->shown_ ? "Ad was already shown" : "Ad failed to show"};
        ad->Journal("showFailed", {{"error", ErrorJson(error)}});
        if (ad->OnAdFullScreenContentFailed) ad->network_.Notify([&] { ad->OnAdFullScreenContentFailed(error); });
      });
      return;
    }
    shown_ = true;
    // Scheduled before the show itself is registered below. Equal due times run in scheduling
    // order, so "opened" and "paid" come before the end even for a show of zero seconds.
    network_.schedule().At(0, [self] {
      auto ad = self.lock();
      if (!ad) return;
      ad->Journal("opened");
      if (ad->OnAdFullScreenContentOpened) ad->network_.Notify([&] { ad->OnAdFullScreenContentOpened(); });
      Platform::AdValue value{std::llround(ad->network_.FormatSettings(ad->format_).revenue * 1e6),
                              ad->network_.settings().currency};
      ad->Journal("paid", {{"valueMicros", value.valueMicros}, {"currency", value.currencyCode}});
      if (ad->OnAdPaid) ad->network_.Notify([&] { ad->OnAdPaid(value); });
    });
    // Runs only if the ad lasted its full time, and before closed, so the reward reaches the game
    // ahead of the closing event. rewardCompletion sets how many complete views are granted one:
    // at 0.5, every second.
    auto timeUp = [self, reward = std::move(onUserEarnedReward)] {
      auto ad = self.lock();
      if (!ad || ad->format_ != FullScreenFormat::Rewarded) return;
      if (ad->network_.Share("rewardGrant").Next(ad->network_.FormatSettings(ad->format_).rewardCompletion)) {
        ad->Journal("reward");
        if (reward) ad->network_.Notify(reward);
      }
    };
    auto closed = [self](bool ranItsTime) {
      auto ad = self.lock();
      if (!ad) return;
      // The "early" field appears only when the ad was closed before its time.
      ad->Journal("closed", ranItsTime ? JsonLine::object() : JsonLine{{"early", true}});
      if (ad->OnAdFullScreenContentClosed) ad->network_.Notify([&] { ad->OnAdFullScreenContentClosed(); });
    };
    network_.shows().Show(std::string(OfflineAdmob::ServiceName), std::string(FormatName(format_)), settings.showDuration,
                          std::move(timeUp), std::move(closed));
  }
  // A second call does nothing and is not journaled. A show under way is not taken off the screen.
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    Journal("destroy");
  }
  std::string ResponseInfo() override { return "{\"adUnit\": \"" + unit_ + "\", \"adSource\": \"Simulated\"}"; }

  void Journal(std::string_view call, JsonLine extra = JsonLine::object()) {
    JsonLine fields = {{"format", FormatName(format_)}, {"unit", unit_}};
    for (const auto& [key, value] : extra.items()) fields[key] = value;
    network_.journal().Write(call, fields);
  }

 private:
  OfflineAdmob& network_;
  FullScreenFormat format_;
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace

// The notifier thread is created only if the setting is on at construction; turning it on later
// has no effect, while turning it off makes Notify call directly.
OfflineAdmob::OfflineAdmob(const std::filesystem::path& folder, SimSchedule& schedule, FullScreenShows& shows,
                           SimAdNetworkSettings settings)
    : journal_(folder, std::string(ServiceName), schedule.clock()),
      schedule_(schedule),
      shows_(shows),
      settings_(std::move(settings)) {
  if (settings_.notifyOnOwnThread) thread_ = std::make_unique<NotifierThread>();
}

OfflineAdmob::~OfflineAdmob() = default;

void OfflineAdmob::Register(const ViewOnScreen* view) { views_.push_back(view); }

void OfflineAdmob::Unregister(const ViewOnScreen* view) { std::erase(views_, view); }

// Views are listed in the order they were created, leaving out those that are not showing.
void OfflineAdmob::ListViews(std::vector<AdOnScreen>& out) const {
  for (const ViewOnScreen* view : views_)
    if (AdOnScreen ad; view->OnScreen(ad)) out.push_back(std::move(ad));
}

// Raises a handler on the network's own thread or directly. Either way it returns only after the
// handler has finished, so events keep their order and captured references stay valid. A handler
// on the other thread can pass work back through RunOnMainThread.
void OfflineAdmob::Notify(const std::function<void()>& notification) {
  if (thread_ && settings_.notifyOnOwnThread) {
    thread_->RunAndWait(notification);
  } else {
    notification();
  }
}

const SimAdFormat& OfflineAdmob::FormatSettings(FullScreenFormat format) const {
  switch (format) {
    case FullScreenFormat::Interstitial: return settings_.interstitial;
    case FullScreenFormat::Rewarded: return settings_.rewarded;
    case FullScreenFormat::AppOpen: return settings_.appOpen;
  }
  return settings_.interstitial;
}

// Finds the named counter or starts a new one at zero. Callers use the reference at once and do
// not keep it.
EvenShare& OfflineAdmob::Share(std::string_view what) {
  for (auto& [name, share] : shares_)
    if (name == what) return share;
  return shares_.emplace_back(std::string(what), EvenShare{}).second;
}

void OfflineAdmob::Initialize(std::function<void()> done) {
  journal_.Write("initialize");
  // A network set not to start never calls done, so the game sees an initialization that stays
  // open.
  if (!settings_.starts) return;
  schedule_.At(settings_.startDelay, [this, done = std::move(done)] {
    journal_.Write("initialized");
    if (done) Notify(done);
  });
}

void OfflineAdmob::SetDefaultRequestConfiguration() { journal_.Write("requestConfiguration"); }

Platform::AdSize OfflineAdmob::AnchoredAdaptiveBannerSize(int width) {
  // A phone-shaped screen of 360 units; adaptive banners are about 1/6.4 as tall as wide.
  int units = width == Platform::AdSize::FullWidth ? 360 : width;
  // Integer arithmetic with a floor of 50: 360 wide gives 3600 / 64 = 56 tall, and 300 wide would
  // give 46 and is raised to 50.
  return {units, std::max(50, units * 10 / 64), true};
}

std::unique_ptr<Platform::BannerView> OfflineAdmob::CreateBannerView(std::string_view adUnit, Platform::AdSize size,
                                                                     Platform::AdPosition position) {
  int id = nextViewId_++;
  // Only a fixed 300 x 250 counts as an MREC; an adaptive size with the same numbers is a banner.
  bool isMrec = size.width == 300 && size.height == 250 && !size.adaptive;
  journal_.Write("bannerCreate", {{"view", id},
                                  {"format", isMrec ? "mrec" : "banner"},
                                  {"unit", adUnit},
                                  {"width", size.width},
                                  {"height", size.height},
                                  {"position", static_cast<int>(position)}});
  // Done after journaling, so the record shows the size the game asked for while the view gets a
  // real width and height.
  if (size.width == Platform::AdSize::FullWidth) size = AnchoredAdaptiveBannerSize(size.width);
  return std::make_unique<SimBannerView>(*this, id, std::string(adUnit), isMrec, size, position);
}

void OfflineAdmob::LoadFullScreenAd(FullScreenFormat format, std::string_view adUnit,
                                    const Platform::AdRequest& /*request*/, int orientation,
                                    Platform::FullScreenLoadDone done) {
  // Copied because the caller's string_view may be gone by the time the load is answered.
  std::string unit(adUnit);
  journal_.Write("load", {{"format", FormatName(format)}, {"unit", unit}, {"orientation", orientation}});
  // Latency is read when the load starts, but fill rate and failing units when it is answered, so
  // a change of settings in between affects the outcome. done gets either a null ad with an error
  // or an ad without one.
  schedule_.At(FormatSettings(format).loadLatency, [this, format, unit, done = std::move(done)] {
    const SimAdFormat& settings = FormatSettings(format);
    bool fills = Share(FormatName(format)).Next(settings.fillRate);
    if (IsFailingUnit(settings, unit) || !fills) {
      AdError error = LoadError(settings, unit);
      journal_.Write("loadFailed", {{"format", FormatName(format)}, {"unit", unit}, {"error", ErrorJson(error)}});
      if (done) Notify([&] { done(nullptr, error); });
      return;
    }
    auto ad = std::make_shared<SimFullScreenAd>(*this, format, unit);
    ad->Journal("loaded");
    // This callback is the only way to the ad: if the game keeps no reference, the ad is freed
    // when the answer returns.
    if (done) Notify([&] { done(ad, std::nullopt); });
  });
}

// May be called from any thread, including the notifier's, hence the lock. The call waits for the
// next RunMainThreadCalls.
void OfflineAdmob::RunOnMainThread(std::function<void()> call) {
  std::lock_guard lock(queueMutex_);
  mainThreadCalls_.push_back(std::move(call));
}

void OfflineAdmob::RunMainThreadCalls() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(queueMutex_);
    // The queue is emptied under the lock but run outside it, so a call may queue another without
    // deadlock; that one waits for the next frame.
    calls.swap(mainThreadCalls_);
  }
  for (auto& call : calls) call();
}

// --- consent ----------------------------------------------------------------------------

OfflineConsent::OfflineConsent(const std::filesystem::path& folder, SimSchedule& schedule, SimConsentSettings settings)
    : journal_(folder, std::string(ServiceName), schedule.clock()), schedule_(schedule), settings_(std::move(settings)) {}

// Common tail of the consent calls: after the delay it journals and passes on the error, if there
// is one. The recorded status is the one in force when the answer is given, not when the question
// was asked.
void OfflineConsent::Answer(std::string_view call, double delay, std::optional<AdError> error, Done done) {
  schedule_.At(delay, [this, call = std::string(call), error = std::move(error), done = std::move(done)] {
    JsonLine fields = {{"status", ConsentStatusName(status_)}};
    if (error) fields["error"] = ErrorJson(*error);
    journal_.Write(call, fields);
    if (done) done(error);
  });
}

void OfflineConsent::RequestConsentInfoUpdate(const Platform::ConsentRequest& request, Done done) {
  journal_.Write("update", {{"tagForUnderAgeOfConsent", request.tagForUnderAgeOfConsent},
                            {"debugGeography", request.debugGeography},
                            {"testDevices", request.testDeviceHashedIds.size()}});
  // The new status holds at once, before the answer arrives. A configured error leaves both the
  // old status and updated_ alone.
  if (!settings_.updateError) {
    updated_ = true;
    status_ = settings_.status;
  }
  Answer("updated", settings_.latency, settings_.updateError, std::move(done));
}

// No form is on offer until an update has succeeded.
bool OfflineConsent::IsConsentFormAvailable() { return updated_ && settings_.formAvailable; }

void OfflineConsent::LoadConsentForm(Done done) {
  journal_.Write("formLoad");
  Answer("formLoaded", settings_.latency, settings_.formLoadError, std::move(done));
}

void OfflineConsent::ShowConsentForm(Done dismissed) {
  journal_.Write("formShow");
  // The form stays up for its duration, then the status changes, and only then is the answer
  // scheduled. With no delay it is due at once and runs in the same RunDue pass, so the game's
  // callback already sees the new status.
  schedule_.At(settings_.formShowDuration, [this, dismissed = std::move(dismissed)] {
    if (!settings_.formShowError) status_ = settings_.statusAfterForm;
    Answer("formDismissed", 0, settings_.formShowError, dismissed);
  });
}

// --- second network ---------------------------------------------------------------------

OfflineApplovin::OfflineApplovin(const std::filesystem::path& folder, SimSchedule& schedule, FullScreenShows& shows,
                                 SimAdNetworkSettings settings)
    : journal_(folder, std::string(ServiceName), schedule.clock()),
      schedule_(schedule),
      shows_(shows),
      settings_(std::move(settings)) {}

namespace {
// Where a position code of the second network puts a view on screen.
Platform::Vector2 AnchorOf(Platform::ApplovinPosition position) {
  int code = static_cast<int>(position);
  switch (position) {
    case Platform::ApplovinPosition::Centered: return {0.5f, 0.5f};
    case Platform::ApplovinPosition::CenterLeft: return {0, 0.5f};
    case Platform::ApplovinPosition::CenterRight: return {1, 0.5f};
    // The remaining codes are read as a grid of three columns: code % 3 picks left, middle or
    // right, and codes below 3 the top edge. Code 1 gives {0.5, 0} and code 7 gives {0.5, 1}.
    default: return {static_cast<float>(code % 3) * 0.5f, code < 3 ? 0.0f : 1.0f};
  }
}
}  // namespace

void OfflineApplovin::ListViews(std::vector<AdOnScreen>& out) const {
  for (const auto& unit : units_) {
    bool banner = unit->format == "BANNER";
    // Full-screen units use the visible flag too, but they are listed by FullScreenShows, so they
    // are skipped here.
    if ((!banner && unit->format != "MREC") || !unit->created || !unit->visible || !unit->ready) continue;
    AdOnScreen ad;
    ad.network = std::string(ServiceName);
    ad.format = banner ? "banner" : "mrec";
    ad.size = banner ? Platform::Vector2{320, 50} : Platform::Vector2{300, 250};
    ad.anchor = unit->anchor;
    ad.offset = unit->offset;
    out.push_back(std::move(ad));
  }
}

void OfflineApplovin::SetSdkKey(std::string_view key) {
  // The key itself is a secret of the configuration: only its presence is recorded.
  journal_.Write("sdkKey", {{"length", key.size()}});
}

void OfflineApplovin::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
  journal_.Write("testDevices", {{"count", ids.size()}});
}

void OfflineApplovin::InitializeSdk() {
  journal_.Write("initialize");
  // Repeated calls are journaled and otherwise ignored. If the network is set not to start,
  // initialized_ stays false and each load that is answered fails with "Not started".
  if (!settings_.starts || starting_ || initialized_) return;
  starting_ = true;
  schedule_.At(settings_.startDelay, [this] {
    initialized_ = true;
    journal_.Write("initialized");
    if (OnSdkInitialized) OnSdkInitialized();
  });
}

// Finds the unit for this format and id or creates it, so even a question about an unknown unit
// adds one. Each unit is allocated on its own and its address holds while the list grows;
// scheduled calls rely on that when they capture a reference.
OfflineApplovin::Unit& OfflineApplovin::UnitOf(std::string_view format, std::string_view adUnit) {
  for (auto& unit : units_)
    if (unit->format == format && unit->id == adUnit) return *unit;
  auto unit = std::make_unique<Unit>();
  unit->format = std::string(format);
  unit->id = std::string(adUnit);
  return *units_.emplace_back(std::move(unit));
}

const SimAdFormat& OfflineApplovin::FormatSettings(std::string_view format) const {
  if (format == "BANNER") return settings_.banner;
  if (format == "MREC") return settings_.mrec;
  if (format == "INTER") return settings_.interstitial;
  if (format == "REWARDED") return settings_.rewarded;
  return settings_.appOpen;
}

Platform::ApplovinFormatEvents& OfflineApplovin::EventsOf(std::string_view format) {
  if (format == "BANNER") return banner;
  if (format == "MREC") return mrec;
  if (format == "INTER") return interstitial;
  if (format == "REWARDED") return rewarded;
  return appOpen;
}

Platform::ApplovinAdInfo OfflineApplovin::InfoOf(const Unit& unit) const {
  return {settings_.demandSource, unit.id, unit.format, FormatSettings(unit.format).revenue};
}

void OfflineApplovin::Journal(std::string_view call, const Unit& unit) { Journal(call, unit, JsonLine::object()); }

void OfflineApplovin::Journal(std::string_view call, const Unit& unit, JsonLine extra) {
  JsonLine fields = {{"format", unit.format}, {"unit", unit.id}};
  for (const auto& [key, value] : extra.items()) fields[key] = value;
  journal_.Write(call, fields);
}

// Starts a load unless one is under way or an ad is waiting. A failure raises no event here: the
// journal alone records it, and the unit can be loaded again.
void OfflineApplovin::Load(Unit& unit) {
  if (unit.loading || unit.ready) return;
  unit.loading = true;
  Journal("load", unit);
  schedule_.At(FormatSettings(unit.format).loadLatency, [this, &unit, generation = unit.generation] {
    // DestroyView raises the generation, which makes this answer stale. It must leave before
    // touching loading, which may belong to a newer load.
    if (generation != unit.generation) return;
    unit.loading = false;
    const SimAdFormat& settings = FormatSettings(unit.format);
    // Here each unit keeps its own fill count, unlike the first network, where a format shares
    // one.
    bool fills = unit.fills.Next(settings.fillRate);
    if (!initialized_ || IsFailingUnit(settings, unit.id) || !fills) {
      AdError error = initialized_ ? LoadError(settings, unit.id) : AdError{kInternalErrorCode, "Not started"};
      Journal("loadFailed", unit, {{"error", ErrorJson(error)}});
      return;
    }
    unit.ready = true;
    Journal("loaded", unit, {{"network", settings_.demandSource}});
    Platform::ApplovinFormatEvents& events = EventsOf(unit.format);
    if (events.OnAdLoaded) events.OnAdLoaded(unit.id, InfoOf(unit));
    // A view that is already visible is paid on loading. Full-screen units are excluded because
    // visible means an ad is running there, and the next one may load meanwhile without having
    // been shown.
    if (unit.visible && (unit.format == "BANNER" || unit.format == "MREC")) Paid(unit);
  });
}

void OfflineApplovin::Paid(Unit& unit) {
  Platform::ApplovinAdInfo info = InfoOf(unit);
  Journal("paid", unit, {{"revenue", info.revenue}, {"network", info.networkName}});
  Platform::ApplovinFormatEvents& events = EventsOf(unit.format);
  if (events.OnAdRevenuePaid) events.OnAdRevenuePaid(unit.id, info);
}

void OfflineApplovin::CreateBanner(std::string_view adUnit, Platform::ApplovinPosition position) {
  Unit& unit = UnitOf("BANNER", adUnit);
  // ShowView makes only created units visible. Creating also starts the first load, so the game
  // need not ask for one.
  unit.created = true;
  unit.anchor = AnchorOf(position);
  Journal("bannerCreate", unit, {{"position", static_cast<int>(position)}});
  Load(unit);
}

void OfflineApplovin::ShowView(std::string_view format, std::string_view view, std::string_view adUnit) {
  Unit& unit = UnitOf(format, adUnit);
  // view is the word that opens the journal's call name: "banner" gives "bannerShow".
  Journal(std::string(view) + "Show", unit);
  bool wasVisible = unit.visible;
  // Showing a unit that was never created, or has been destroyed, is recorded but leaves it
  // hidden.
  unit.visible = unit.created;
  if (unit.visible && !wasVisible && unit.ready) Paid(unit);
}

void OfflineApplovin::HideView(std::string_view format, std::string_view view, std::string_view adUnit) {
  Unit& unit = UnitOf(format, adUnit);
  Journal(std::string(view) + "Hide", unit);
  unit.visible = false;
}

void OfflineApplovin::DestroyView(std::string_view format, std::string_view view, std::string_view adUnit) {
  Unit& unit = UnitOf(format, adUnit);
  Journal(std::string(view) + "Destroy", unit);
  // The unit is reset in place, so references held by scheduled calls stay valid and the raised
  // generation turns them away. Position and the two share counters carry over, so the even spread
  // of fills goes on after a re-creation. The values are positional and must follow the order of
  // Unit's fields.
  unit = Unit{std::string(format), unit.id, false, false, false, false, unit.generation + 1, unit.anchor, unit.offset,
              unit.fills, unit.grants};
}

void OfflineApplovin::SetBannerBackgroundColor(std::string_view adUnit, Platform::Color color) {
  Journal("bannerBackground", UnitOf("BANNER", adUnit), {{"rgba", {color.r, color.g, color.b, color.a}}});
}

void OfflineApplovin::ShowBanner(std::string_view adUnit) { ShowView("BANNER", "banner", adUnit); }

void OfflineApplovin::HideBanner(std::string_view adUnit) { HideView("BANNER", "banner", adUnit); }

void OfflineApplovin::DestroyBanner(std::string_view adUnit) { DestroyView("BANNER", "banner", adUnit); }

void OfflineApplovin::CreateMRec(std::string_view adUnit, Platform::ApplovinPosition position) {
  Unit& unit = UnitOf("MREC", adUnit);
  unit.created = true;
  unit.anchor = AnchorOf(position);
  // An offset takes precedence over the anchor when the ad is drawn, so one left from an earlier
  // creation has to go.
  unit.offset.reset();
  Journal("mrecCreate", unit, {{"position", static_cast<int>(position)}});
  Load(unit);
}

void OfflineApplovin::CreateMRec(std::string_view adUnit, float x, float y) {
  Unit& unit = UnitOf("MREC", adUnit);
  unit.created = true;
  // Measured from the top-left corner; the anchor keeps its old value but is not used while an
  // offset is set.
  unit.offset = Platform::Vector2{x, y};
  Journal("mrecCreate", unit, {{"x", x}, {"y", y}});
  Load(unit);
}

void OfflineApplovin::ShowMRec(std::string_view adUnit) { ShowView("MREC", "mrec", adUnit); }

void OfflineApplovin::HideMRec(std::string_view adUnit) { HideView("MREC", "mrec", adUnit); }

void OfflineApplovin::DestroyMRec(std::string_view adUnit) { DestroyView("MREC", "mrec", adUnit); }

namespace {
// Must give the same words that FormatSettings and EventsOf compare with; an unmatched one is
// treated there as app-open.
std::string_view FormatText(FullScreenFormat format) {
  switch (format) {
    case FullScreenFormat::Interstitial: return "INTER";
    case FullScreenFormat::Rewarded: return "REWARDED";
    case FullScreenFormat::AppOpen: return "APPOPEN";
  }
  return "";
}
}  // namespace

void OfflineApplovin::LoadAd(FullScreenFormat format, std::string_view adUnit) { Load(UnitOf(FormatText(format), adUnit)); }

bool OfflineApplovin::IsAdReady(FullScreenFormat format, std::string_view adUnit) {
  return UnitOf(FormatText(format), adUnit).ready;
}

void OfflineApplovin::ShowAd(FullScreenFormat format, std::string_view adUnit) {
  Unit& unit = UnitOf(FormatText(format), adUnit);
  Journal("show", unit);
  // A unit has to be loaded and not already on screen. A refused show is only journaled; no event
  // tells the game.
  if (!unit.ready || unit.visible) {
    Journal("showFailed", unit);
    return;
  }
  // The loaded ad is used up here, so the game can load the next one while this one is still
  // showing.
  unit.ready = false;
  unit.visible = true;
  long generation = unit.generation;
  // Scheduled ahead of the show below, so payment is reported before the end of the ad even if it
  // lasts zero seconds.
  schedule_.At(0, [this, &unit, generation] {
    if (generation == unit.generation) Paid(unit);
  });
  auto timeUp = [this, &unit, generation] {
    if (generation != unit.generation || unit.format != "REWARDED") return;
    // Each unit counts its own grants, and only full runs get this far.
    if (unit.grants.Next(FormatSettings(unit.format).rewardCompletion)) {
      Journal("reward", unit);
      Platform::ApplovinFormatEvents& events = EventsOf(unit.format);
      if (events.OnAdReceivedReward) events.OnAdReceivedReward(unit.id, InfoOf(unit));
    }
  };
  auto closed = [this, &unit, generation](bool ranItsTime) {
    if (generation != unit.generation) return;
    // Cleared before OnAdHidden, so its handler can show the unit again at once if another ad is
    // ready.
    unit.visible = false;
    Journal("hidden", unit, ranItsTime ? JsonLine::object() : JsonLine{{"early", true}});
    Platform::ApplovinFormatEvents& events = EventsOf(unit.format);
    if (events.OnAdHidden) events.OnAdHidden(unit.id, InfoOf(unit));
  };
  // Translates this network's words into the format names that the first network also uses on
  // screen, which the overlay relies on to recognise a rewarded ad.
  static constexpr std::pair<std::string_view, std::string_view> kFormats[] = {
      {"INTER", "interstitial"}, {"REWARDED", "rewarded"}, {"APPOPEN", "appOpen"}};
  std::string_view shown = "appOpen";
  for (auto [text, name] : kFormats)
    if (text == unit.format) shown = name;
  shows_.Show(std::string(ServiceName), std::string(shown), FormatSettings(unit.format).showDuration, std::move(timeUp),
              std::move(closed));
}

// --- audio ads --------------------------------------------------------------------------

OfflineAudioAds::OfflineAudioAds(const std::filesystem::path& folder, SimSchedule& schedule,
                                 SimAudioAdSettings settings)
    : journal_(folder, std::string(ServiceName), schedule.clock()), schedule_(schedule), settings_(std::move(settings)) {}

void OfflineAudioAds::Activate() {
  if (active_) return;
  active_ = true;
  journal_.Write("activate");
}

void OfflineAudioAds::RequestAndPlayAd() {
  journal_.Write("request", {{"audible", settings_.volumeAudible}, {"active", active_}});
  // Requests before Activate, or while an earlier one is still being answered or played, leave a
  // journal line and nothing else.
  if (busy_ || !active_) return;
  busy_ = true;
  schedule_.At(settings_.requestLatency, [this] {
    // Volume is checked when the request is answered. If it is not audible, the result is 3
    // whatever requestResult says, and only result 1 goes on to playback.
    int result = settings_.volumeAudible ? settings_.requestResult : 3;
    journal_.Write("requestCompleted", {{"result", result}});
    if (result != 1) {
      // Released before the handler runs, so the handler can make a new request straight away.
      busy_ = false;
      if (OnAdRequestCompleted) OnAdRequestCompleted(result, nullptr);
      return;
    }
    Platform::AudioAd ad{settings_.estimatedRevenue};
    // The handler gets a pointer to a local variable, valid only during the call; on failure it is
    // null.
    if (OnAdRequestCompleted) OnAdRequestCompleted(result, &ad);
    journal_.Write("playbackStarted", {{"estimatedRevenue", ad.estimatedRevenue}});
    if (OnAdPlaybackStarted) OnAdPlaybackStarted(ad);
    schedule_.At(settings_.adDuration, [this] {
      busy_ = false;
      journal_.Write("playbackCompleted", {{"result", settings_.playbackResult}});
      if (OnAdPlaybackCompleted) OnAdPlaybackCompleted(settings_.playbackResult);
    });
  });
}

// --- the run's bundle -------------------------------------------------------------------

OfflineAds::OfflineAds(const std::filesystem::path& folder, const OfflineAdsSettings& settings,
                       ServiceClock* sharedClock)
    : clock_(sharedClock ? *sharedClock : ownClock_),
      advancesClock_(sharedClock == nullptr),
      schedule_(clock_),
      shows_(schedule_),
      admob_(folder, schedule_, shows_, settings.admob),
      consent_(folder, schedule_, settings.consent),
      applovin_(folder, schedule_, shows_, settings.applovin),
      audioAds_(folder, schedule_, settings.audioAds) {
  // From here on the game's service lookups reach these members, so this object must stay alive
  // and in place while they are registered.
  Platform::Services::Set<Platform::AdmobSdk>(&admob_);
  Platform::Services::Set<Platform::AdmobConsent>(&consent_);
  Platform::Services::Set<Platform::ApplovinSdk>(&applovin_);
  Platform::Services::Set<Platform::AudioAdService>(&audioAds_);
}

OfflineAds::~OfflineAds() {
  using Platform::Services;
  // A service is cleared only if it is still this object's own, so a replacement registered in the
  // meantime is not removed.
  if (&Services::Get<Platform::AdmobSdk>() == &admob_) Services::Set<Platform::AdmobSdk>(nullptr);
  if (&Services::Get<Platform::AdmobConsent>() == &consent_) Services::Set<Platform::AdmobConsent>(nullptr);
  if (&Services::Get<Platform::ApplovinSdk>() == &applovin_) Services::Set<Platform::ApplovinSdk>(nullptr);
  if (&Services::Get<Platform::AudioAdService>() == &audioAds_) Services::Set<Platform::AudioAdService>(nullptr);
}

std::vector<AdOnScreen> OfflineAds::OnScreen() const {
  std::vector<AdOnScreen> out;
  admob_.ListViews(out);
  applovin_.ListViews(out);
  // Full-screen ads go last on purpose: the overlay takes the last entry as the ad in front.
  shows_.List(out);
  return out;
}

void OfflineAds::AfterUpdate(float /*deltaTime*/, float unscaledDeltaTime) {
  // Calls handed over during earlier frames run now, before anything new is answered.
  admob_.RunMainThreadCalls();
  // Unscaled time keeps ads running while the game is paused. A clock passed in from outside is
  // advanced by its owner; adding the frame here as well would make it run twice as fast.
  if (advancesClock_) clock_.now += unscaledDeltaTime;
  // Runs after the clock has moved, so answers falling within this frame are given now rather than
  // one frame late.
  schedule_.RunDue();
}

}  // namespace Sim
