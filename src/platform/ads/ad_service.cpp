/*
 * Holds the process's one ad service and gives the ad enums their readable names. The service is
 * made on first use, as an embedded provider unless SetService put another in the slot, and a
 * session reset empties the slot again. Replacing or resetting it destroys the old service, so a
 * reference from Service should be fetched anew and not kept.
 */
#include "platform/ads/ad_service.h"

#include "engine/session_resets.h"
#include "platform/ads/embedded_ad_provider.h"

namespace platform::ads {
namespace {

// A static inside the function is built at the first call, so the slot exists whichever file's
// start-up code asks for it first.
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> service;
  return service;
}

// A new session gets a fresh provider: nothing initialised or loaded, no test faults.
[[maybe_unused]] const bool kSessionReset =
    engine::SessionResets::Add("ads service", [] { Slot().reset(); });

}  // namespace

AdService& Service() {
  auto& service = Slot();
  if (!service) service = std::make_unique<EmbeddedAdProvider>();
  return *service;
}

void SetService(std::unique_ptr<AdService> service) { Slot() = std::move(service); }

EmbeddedAdProvider& UseEmbeddedProvider(EmbeddedAdProvider::Options options) {
  auto provider = std::make_unique<EmbeddedAdProvider>(options);
  // Moving the unique_ptr leaves the provider at the same address, so this reference holds until
  // the service is replaced or reset.
  EmbeddedAdProvider& ref = *provider;
  SetService(std::move(provider));
  return ref;
}

const char* ToString(InitializationError error) {
  switch (error) {
    case InitializationError::InternalError: return "internal error";
    case InitializationError::InvalidArgument: return "invalid argument";
    // Unknown, like a value outside the enum, falls through to the return after the switch.
    case InitializationError::Unknown: break;
  }
  return "unknown";
}

const char* ToString(LoadError error) {
  switch (error) {
    case LoadError::NotInitialized: return "not initialized";
    case LoadError::InternalError: return "internal error";
    case LoadError::InvalidArgument: return "invalid argument";
    case LoadError::NoFill: return "no fill";
    case LoadError::Timeout: return "timeout";
    case LoadError::Unknown: break;
  }
  return "unknown";
}

const char* ToString(ShowError error) {
  switch (error) {
    case ShowError::NotInitialized: return "not initialized";
    case ShowError::NotReady: return "not ready";
    case ShowError::AlreadyShowing: return "already showing";
    case ShowError::InvalidArgument: return "invalid argument";
    case ShowError::InternalError: return "internal error";
    case ShowError::Unknown: break;
  }
  return "unknown";
}

const char* ToString(CompletionState state) {
  switch (state) {
    case CompletionState::Skipped: return "skipped";
    case CompletionState::Completed: return "completed";
    case CompletionState::Unknown: break;
  }
  return "unknown";
}

}  // namespace platform::ads
