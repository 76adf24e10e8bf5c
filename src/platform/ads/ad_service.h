#pragma once
// The advertising service: initialise once per process with the game's identifier,
// then load and show ad units by id. Every answer comes back through a listener, on the
// main thread at the start of a later frame, never inside the call that asked for it.
// An answer for a listener that has been destroyed in the meantime is dropped.
#include <memory>
#include <string>

#include "engine/lifetime.h"

namespace platform::ads {

enum class InitializationError { Unknown, InternalError, InvalidArgument };
enum class LoadError { Unknown, NotInitialized, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError {
  Unknown,
  NotInitialized,
  NotReady,
  AlreadyShowing,
  InvalidArgument,
  InternalError
};
// How a shown ad ended: watched to the end, skipped, or cut off for another reason.
enum class CompletionState { Skipped, Completed, Unknown };

const char* ToString(InitializationError error);
const char* ToString(LoadError error);
const char* ToString(ShowError error);
const char* ToString(CompletionState state);

// Listeners are engine Lifetimes: the service tells by them whether a listener still
// exists when its answer is due (a component that listens shares its own life).
class InitializationListener : public virtual engine::Lifetime {
 public:
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public virtual engine::Lifetime {
 public:
  virtual void OnAdLoaded(const std::string& unitId) = 0;
  virtual void OnAdFailedToLoad(const std::string& unitId, LoadError error,
                                const std::string& message) = 0;
};

class ShowListener : public virtual engine::Lifetime {
 public:
  virtual void OnShowFailure(const std::string& unitId, ShowError error,
                             const std::string& message) = 0;
  virtual void OnShowStart(const std::string& unitId) = 0;
  virtual void OnShowClick(const std::string& unitId) = 0;
  virtual void OnShowComplete(const std::string& unitId, CompletionState state) = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // Starts initialising; a call while it is already under way adds `listener` to those
  // told when it ends. A listener may be null.
  virtual void Initialize(const std::string& gameId, bool testMode,
                          InitializationListener* listener) = 0;
  virtual bool isInitialized() const = 0;
  // Whether ads can run on this device at all.
  virtual bool isSupported() const = 0;
  // Loads a unit so that it can be shown; a loaded unit stays loaded until shown.
  virtual void Load(const std::string& unitId, LoadListener* listener) = 0;
  // Shows a loaded unit full screen; showing uses the load up.
  virtual void Show(const std::string& unitId, ShowListener* listener) = 0;
};

// The process's service: the embedded provider unless another was installed.
AdService& Service();
// Installs `service` (null: a fresh embedded provider on next use).
void SetService(std::unique_ptr<AdService> service);

}  // namespace platform::ads
