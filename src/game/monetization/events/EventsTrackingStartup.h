// The part of the ads manager's creation and start-up that analytics needs, for as long as
// there is no ads manager: the ads settings switch the package log and configure a new events
// tracker (SetSettings, SetPrefs), then the app-analytics service is started. The ads manager
// takes this over, in the same order, when it exists.
#pragma once

namespace KorvaneMonetization::AdsManagement {
class AdsSetting;
}

namespace KorvaneMonetization::EventsTracking {

class EventsTracker;

// Creates the tracker in the current engine's scene (or keeps the live one) and returns it.
EventsTracker& StartEventsTracking(const AdsManagement::AdsSetting& settings);

}  // namespace KorvaneMonetization::EventsTracking
