// Paid impressions of both networks go to three receivers: the attribution service (always),
// the app-analytics service's "ad_impression" event (once that service has started) and the
// events tracker as a completed impression at the format's last call location.
#include <array>

#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization::AdsManagement {

namespace {

using Platform::AppAnalyticsParameter;
using Platform::Services;

void LogAdImpression(std::string platform, std::string source, std::string unit, std::string format, double value,
                     std::string currency) {
  if (!FirebaseManager::hasInitialized) return;
  const std::array<AppAnalyticsParameter, 6> parameters = {{
      {"ad_platform", std::move(platform)},
      {"ad_source", std::move(source)},
      {"ad_unit_name", std::move(unit)},
      {"ad_format", std::move(format)},
      {"value", value},
      {"currency", std::move(currency)},
  }};
  Services::Get<Platform::AppAnalytics>().LogEvent("ad_impression", parameters);
}

// The tracker hears of the impression only when the format has a kept call location.
void TrackCompleted(AdType type, double revenue, std::string_view network, std::string_view unit) {
  AdsManager* manager = AdsManager::Instance;
  auto* tracker = EventsTracking::EventsTracker::Instance;
  if (!manager || !tracker) return;
  std::optional<EventsTracking::AdCallLocation> location = manager->GetLastCallLocation(type);
  if (!location) return;
  tracker->TrackAdImpressionStatus(EventsTracking::AdsImpressionStatusType::Complete, type, *location, revenue, network,
                                   unit);
}

}  // namespace

void AdNetworkAdmob::ReportRevenue_Admob(const Platform::AdValue& adValue, const AdmobImpressionData& impressionData) {
  // Single precision on purpose: the amount carries about seven significant digits.
  float micros = static_cast<float>(adValue.valueMicros);
  double amount = static_cast<double>(micros / 1000000.0f);
  Services::Get<Platform::Attribution>().TrackAdRevenue({"admob_sdk", amount, adValue.currencyCode, "Simple_Admob", ""});
  LogAdImpression("Admob", "Simple Admob", impressionData.adUnit,
                  "Admob_" + std::string(EnumName(impressionData.adType)), amount, adValue.currencyCode);
  TrackCompleted(impressionData.adType, amount, "Simple_Admob", impressionData.adUnit);
}

void AdNetworkAppLovin::ReportRevenue_Applovin(const std::string& /*adUnitId*/, const Platform::ApplovinAdInfo& adInfo) {
  double revenue = adInfo.revenue;
  const std::string& format = adInfo.adFormat;
  Services::Get<Platform::Attribution>().TrackAdRevenue(
      {"applovin_max_sdk", revenue, "USD", adInfo.networkName, format + "_" + adInfo.adUnitIdentifier});
  LogAdImpression("AppLovin", adInfo.networkName, adInfo.adUnitIdentifier, format, revenue, "USD");
  std::optional<AdType> type = ApplovinFormatToAdType(format);
  if (!type) {
    Platform::Log::Error("Applovin Max Adformat: " + format + " wasn't converted to any given Custom AdType");
    return;
  }
  TrackCompleted(*type, revenue, adInfo.networkName, adInfo.adUnitIdentifier);
}

}  // namespace KorvaneMonetization::AdsManagement
