// FirebaseManager: starts the app-analytics service and tells everyone when it may be used.
//
// InitFirebase (or Initialize, the same) asks the service to check its dependencies and does
// not wait. An Available answer sets hasInitialized, writes "Enabling Firebase Analytics" to
// the engine log and switches collection on; any other answer writes the engine error "Could
// not resolve all Firebase dependencies: <status>" and nothing retries. Every call starts a new
// check. The flag is atomic because a real service may answer on a thread of its own.
#pragma once

#include <atomic>

namespace KorvaneMonetization::AdsManagement {

class FirebaseManager {
 public:
  FirebaseManager() = delete;

  static inline std::atomic<bool> hasInitialized = false;

  static void Initialize();
  static void InitFirebase();
};

}  // namespace KorvaneMonetization::AdsManagement
