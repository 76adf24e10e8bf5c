#pragma once
// The advertising service built into the game, needing no network. Initialising and
// loading take a few frames; showing puts a full-screen "AdOverlay" object with a
// countdown and a skip button over every scene for a few seconds of real time:
//
//   AdOverlay/Title       "ADVERTISEMENT" ("TEST ADVERTISEMENT" in test mode)
//   AdOverlay/Countdown   whole seconds left
//   AdOverlay/LearnMore   reports a click; the ad goes on
//   AdOverlay/Skip        ends the ad as skipped
//
// Waiting to the end reports it completed; the overlay removed any other way reports
// an unknown end. Failures to inject (for tests) are in `faults`.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"

namespace platform::ads {

class EmbeddedAdProvider : public AdService {
 public:
  struct Options {
    int initializeFrames = 2;
    int loadFrames = 30;
    float adSeconds = 5;  // real time
    bool supported = true;
  };
  struct Faults {
    std::optional<InitializationError> initialization;
    std::map<std::string, LoadError> load;  // by unit id
    std::map<std::string, ShowError> show;  // by unit id
  };

  EmbeddedAdProvider();
  explicit EmbeddedAdProvider(Options options);
  ~EmbeddedAdProvider() override;

  void Initialize(const std::string& gameId, bool testMode,
                  InitializationListener* listener) override;
  bool isInitialized() const override;
  bool isSupported() const override;
  void Load(const std::string& unitId, LoadListener* listener) override;
  void Show(const std::string& unitId, ShowListener* listener) override;

  Faults& faults();
  bool isShowing() const;
  bool isLoaded(const std::string& unitId) const;

  // The look of the overlay, for every provider in the process (the game's content
  // installs its own); null restores the plain built-in one.

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Installs a fresh embedded provider as the process's service and answers it.
EmbeddedAdProvider& UseEmbeddedProvider(EmbeddedAdProvider::Options options = {});

}  // namespace platform::ads
