/*
 * Runs ads as a small state machine: one initialisation phase, a load state for each unit id, and
 * a flag that lets one ad show at a time. Initialize has to finish before Load is accepted, and
 * Load before Show, which uses the load up. Waiting listeners and progress live in a shared State,
 * which the delayed steps hold weakly, so they lapse once the provider is gone. A shown ad is an
 * overlay entity whose player component counts down, reports the end and clears the flag.
 */
#include "platform/ads/embedded_ad_provider.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/main_thread.h"
#include "engine/scene.h"
#include "engine/session_resets.h"
#include "engine/ui/rect_transform.h"

namespace platform::ads {
namespace {

// A listener together with the token that tells whether it still exists.
template <class L>
struct Ref {
  L* listener = nullptr;
  engine::LifetimeWatch life;
  static Ref Of(L* l) { return l ? Ref{l, engine::LifetimeWatch(*l)} : Ref{}; }
  // The raw pointer may dangle after the listener's death, so it must be reached through this
  // check.
  L* get() const { return listener && life.alive() ? listener : nullptr; }
};

// Whether the listener still exists is tested when the posted call runs, not when it is queued.
// The call depends on the listener alone, so an answer still arrives if the provider has been
// replaced meanwhile.
template <class L, class F>
void Deliver(const Ref<L>& ref, F call) {
  engine::MainThread::Post([ref, call = std::move(call)] {
    if (L* l = ref.get()) call(*l);
  });
}

OverlayBuilder& CustomBuilder() {
  static OverlayBuilder builder;
  return builder;
}

// The content installs its overlay when it builds a scene that shows ads.
[[maybe_unused]] const bool kSessionReset =
    engine::SessionResets::Add("ads overlay builder", [] { CustomBuilder() = nullptr; });

engine::Entity& Child(engine::Entity& parent, const char* name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size) {
  auto& o = parent.AddChild(name);
  o.Add<engine::RectTransform>().Place(anchor, position, size);
  return o;
}

engine::Text& AddText(engine::Entity& o, int fontSize) {
  auto& text = o.Add<engine::Text>();
  text.fontSize = fontSize;
  // The caption covers its button and must leave the pointer to it.
  text.raycastTarget = false;
  return text;
}

engine::Button& AddButton(engine::Entity& o, const char* label) {
  o.Add<engine::Image>().color = {0.25f, 0.25f, 0.3f, 1};
  auto& button = o.Add<engine::Button>();
  auto& caption = o.AddChild("Text");
  caption.Add<engine::RectTransform>().Stretch();
  AddText(caption, 28).text = label;
  return button;
}

OverlayWidgets PlainOverlay(engine::Entity& root) {
  auto& backdrop = root.AddChild("Backdrop");
  backdrop.Add<engine::RectTransform>().Stretch();
  backdrop.Add<engine::Image>().color = {0, 0, 0, 0.97f};
  OverlayWidgets w;
  w.title = &AddText(Child(root, "Title", {0.5f, 0.5f}, {0, 80}, {900, 90}), 64);
  w.countdown = &AddText(Child(root, "Countdown", {1, 1}, {-185, -50}, {80, 60}), 36);
  w.learnMore =
      &AddButton(Child(root, "LearnMore", {0.5f, 0.5f}, {0, -80}, {300, 70}), "Learn more");
  w.skip = &AddButton(Child(root, "Skip", {1, 1}, {-70, -50}, {120, 60}), "Skip");
  return w;
}

}  // namespace

// The provider holds the lasting shared_ptr to this; queued work and the overlay's player keep
// weak ones, so neither prolongs its life.
struct EmbeddedAdProvider::State {
  enum class Phase { Idle, Initializing, Ready };
  struct Unit {
    bool loading = false;
    bool loaded = false;
    // Every caller that asked while the one load was under way; all are answered together when it
    // ends.
    std::vector<Ref<LoadListener>> waiting;
  };

  Options options;
  // Initialization and load faults are looked up when the delay ends, show faults inside the call
  // to Show.
  Faults faults;
  Phase phase = Phase::Idle;
  bool testMode = true;
  std::vector<Ref<InitializationListener>> initializing;
  std::map<std::string, Unit> units;
  // Set as soon as Show accepts an ad, before its overlay exists, and cleared when the ad ends or
  // no scene can take it.
  bool showing = false;
};

namespace {

using State = EmbeddedAdProvider::State;

// Runs `work` at the start of the frame `frames` frames from now, if the provider that
// asked for it is still the one in use.
void AfterFrames(std::weak_ptr<State> state, int frames, std::function<void(State&)> work) {
  // Each post covers one frame and re-posts itself with one fewer, so 30 frames take 30 posts. A
  // count of 0 or less still waits for one post, which keeps answers out of the asking call.
  engine::MainThread::Post([state = std::move(state), frames, work = std::move(work)]() mutable {
    // This lock keeps the State alive while `work` runs, even if a listener replaces the service
    // from its callback.
    auto s = state.lock();
    if (!s) return;
    if (frames <= 1)
      work(*s);
    else
      AfterFrames(state, frames - 1, std::move(work));
  });
}

// Plays one ad on its overlay and reports how it ended.
class AdOverlayPlayer : public engine::Component {
 public:
  std::weak_ptr<State> state;
  std::string unitId;
  Ref<ShowListener> listener;
  OverlayWidgets widgets;
  float remaining = 0;

  void OnFrame() override {
    // Real time is used so that the ad runs out whatever the game clock does.
    remaining -= engine::GameClock::realFrameSeconds();
    if (remaining <= 0)
      Finish(CompletionState::Completed);
    else
      ShowCountdown();
  }

  void ShowCountdown() {
    if (widgets.countdown)
      widgets.countdown->text =
          std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f))));
  }

  void Click() {
    if (finished_) return;
    Deliver(listener, [unit = unitId](ShowListener& l) { l.OnShowClick(unit); });
  }

  void Finish(CompletionState how) {
    // Time running out and a press of skip can both arrive here; the first one decides how the ad
    // ended.
    if (finished_) return;
    // Reporting first sets finished_, so OnDestroyed does not add a second report with an unknown
    // end.
    Report(how);
    engine::Destroy(&entity());
  }

  // Taken away before its end (the engine shutting down, say): the ad was cut off.
  void OnDestroyed() override {
    if (!finished_) Report(CompletionState::Unknown);
  }

 private:
  void Report(CompletionState how) {
    finished_ = true;
    // Cleared before the listener is told, so it can ask for the next ad from inside
    // OnShowComplete.
    if (auto s = state.lock()) s->showing = false;
    Deliver(listener, [unit = unitId, how](ShowListener& l) { l.OnShowComplete(unit, how); });
  }
  bool finished_ = false;
};

void OpenOverlay(State& s, std::weak_ptr<State> weak, const std::string& unitId,
                 Ref<ShowListener> listener) {
  // The engine may already be gone when this queued step runs, so that is asked before the active
  // scene.
  engine::Scene* scene = engine::Engine::exists() ? engine::Scenes::Active() : nullptr;
  if (!scene) {
    // Without this, each later Show would be refused as already showing. The unit's load stays
    // used up, so it must be loaded again.
    s.showing = false;
    if (auto* l = listener.get())
      l->OnShowFailure(unitId, ShowError::InternalError, "no scene to show the ad in");
    return;
  }
  auto root = engine::Entity::Create("AdOverlay");
  root->Add<engine::RectTransform>().Stretch();
  root->Add<engine::Canvas>().sortingOrder = 1000;  // over every other canvas
  const OverlayBuilder& custom = CustomBuilder();
  // A custom builder may leave any widget null, hence the checks on each one below.
  OverlayWidgets widgets = custom ? custom(*root) : PlainOverlay(*root);
  if (widgets.title) widgets.title->text = s.testMode ? "TEST ADVERTISEMENT" : "ADVERTISEMENT";

  auto& player = root->Add<AdOverlayPlayer>();
  player.state = std::move(weak);
  player.unitId = unitId;
  player.listener = listener;
  player.widgets = widgets;
  // Must be set before the entity goes live: with the default of 0, the first frame would end the
  // ad as completed.
  player.remaining = s.options.adSeconds;
  player.ShowCountdown();
  // The button callbacks may outlive the player, so they hold a handle and look it up at each
  // press.
  engine::Handle<AdOverlayPlayer> handle(&player);
  if (widgets.skip)
    widgets.skip->onClick.AddListener([handle] {
      if (auto* p = handle.get()) p->Finish(CompletionState::Skipped);
    });
  if (widgets.learnMore)
    widgets.learnMore->onClick.AddListener([handle] {
      if (auto* p = handle.get()) p->Click();
    });

  engine::Entity& live = scene->AddRoot(std::move(root));
  // A real ad plays on top of the app whatever the game does meanwhile.
  engine::KeepAcrossSceneLoads(&live);
  // Called directly, since this function already runs as posted work and not inside the caller's
  // Show.
  if (auto* l = listener.get()) l->OnShowStart(unitId);
}

}  // namespace

EmbeddedAdProvider::EmbeddedAdProvider() : EmbeddedAdProvider(Options{}) {}

EmbeddedAdProvider::EmbeddedAdProvider(Options options) : state_(std::make_shared<State>()) {
  state_->options = options;
}

EmbeddedAdProvider::~EmbeddedAdProvider() = default;

void SetOverlayBuilder(OverlayBuilder builder) { CustomBuilder() = std::move(builder); }

EmbeddedAdProvider::Faults& EmbeddedAdProvider::faults() { return state_->faults; }
bool EmbeddedAdProvider::isInitialized() const { return state_->phase == State::Phase::Ready; }
bool EmbeddedAdProvider::isSupported() const { return state_->options.supported; }
bool EmbeddedAdProvider::isShowing() const { return state_->showing; }
bool EmbeddedAdProvider::isLoaded(const std::string& unitId) const {
  auto it = state_->units.find(unitId);
  return it != state_->units.end() && it->second.loaded;
}

void EmbeddedAdProvider::Initialize(const std::string& gameId, bool testMode,
                                    InitializationListener* listener) {
  State& s = *state_;
  auto ref = Ref<InitializationListener>::Of(listener);
  // A repeated call once ready just confirms success; its game id and test mode are ignored.
  if (s.phase == State::Phase::Ready) {
    Deliver(ref, [](InitializationListener& l) { l.OnInitializationComplete(); });
    return;
  }
  if (!s.options.supported) {
    Deliver(ref, [](InitializationListener& l) {
      l.OnInitializationFailed(InitializationError::InternalError,
                               "ads are not supported on this device");
    });
    return;
  }
  if (gameId.empty()) {
    Deliver(ref, [](InitializationListener& l) {
      l.OnInitializationFailed(InitializationError::InvalidArgument, "the game id is empty");
    });
    return;
  }
  // Joining the list comes before the phase check, so a call made during initialisation is
  // answered with the first one. The test mode of that first call stands.
  s.initializing.push_back(ref);
  if (s.phase == State::Phase::Initializing) return;
  s.phase = State::Phase::Initializing;
  s.testMode = testMode;
  AfterFrames(state_, s.options.initializeFrames, [](State& s) {
    // The list is emptied and the phase settled before anyone is told, so a listener that calls
    // Initialize again after a failure starts a new round and does not alter the list being
    // walked.
    auto listeners = std::exchange(s.initializing, {});
    const auto fault = s.faults.initialization;
    s.phase = fault ? State::Phase::Idle : State::Phase::Ready;
    for (auto& ref : listeners) {
      // Checked right before each call, because an earlier listener's callback may have destroyed
      // this one.
      auto* l = ref.get();
      if (!l) continue;
      if (fault)
        l->OnInitializationFailed(*fault, "initialization failed");
      else
        l->OnInitializationComplete();
    }
  });
}

void EmbeddedAdProvider::Load(const std::string& unitId, LoadListener* listener) {
  State& s = *state_;
  auto ref = Ref<LoadListener>::Of(listener);
  // The outer lambda runs only within Load and can capture by reference; the posted one outlives
  // the call and copies what it needs.
  auto fail = [&](LoadError error, std::string message) {
    Deliver(ref, [unitId, error, message](LoadListener& l) {
      l.OnAdFailedToLoad(unitId, error, message);
    });
  };
  if (s.phase != State::Phase::Ready)
    return fail(LoadError::NotInitialized, "ads are not initialized");
  if (unitId.empty()) return fail(LoadError::InvalidArgument, "the unit id is empty");
  State::Unit& unit = s.units[unitId];
  if (unit.loaded) {
    Deliver(ref, [unitId](LoadListener& l) { l.OnAdLoaded(unitId); });
    return;
  }
  // Calls for a unit already loading share that load, but each gets its own answer.
  unit.waiting.push_back(ref);
  if (unit.loading) return;
  unit.loading = true;
  AfterFrames(state_, s.options.loadFrames, [unitId](State& s) {
    State::Unit& unit = s.units[unitId];
    unit.loading = false;
    auto listeners = std::exchange(unit.waiting, {});
    auto fault = s.faults.load.find(unitId);
    const bool failed = fault != s.faults.load.end();
    // After a failure the unit is neither loading nor loaded, so the next Load tries again.
    unit.loaded = !failed;
    for (auto& ref : listeners) {
      auto* l = ref.get();
      if (!l) continue;
      if (failed)
        l->OnAdFailedToLoad(unitId, fault->second, "no ad could be loaded for " + unitId);
      else
        l->OnAdLoaded(unitId);
    }
  });
}

void EmbeddedAdProvider::Show(const std::string& unitId, ShowListener* listener) {
  State& s = *state_;
  auto ref = Ref<ShowListener>::Of(listener);
  auto fail = [&](ShowError error, std::string message) {
    Deliver(ref,
            [unitId, error, message](ShowListener& l) { l.OnShowFailure(unitId, error, message); });
  };
  if (s.phase != State::Phase::Ready)
    return fail(ShowError::NotInitialized, "ads are not initialized");
  if (unitId.empty()) return fail(ShowError::InvalidArgument, "the unit id is empty");
  // An injected fault returns before the load is used up, so the unit stays loaded.
  if (auto fault = s.faults.show.find(unitId); fault != s.faults.show.end())
    return fail(fault->second, "the ad " + unitId + " could not be shown");
  if (s.showing) return fail(ShowError::AlreadyShowing, "another ad is showing");
  State::Unit& unit = s.units[unitId];
  if (!unit.loaded) return fail(ShowError::NotReady, "the ad " + unitId + " is not loaded");
  // Both change at once, not when the overlay opens, so a second Show in the same frame is
  // refused.
  unit.loaded = false;
  s.showing = true;
  std::weak_ptr<State> weak = state_;
  // Opening the overlay is posted so that OnShowStart does not reach the listener inside its own
  // call to Show.
  engine::MainThread::Post([weak, unitId, ref] {
    if (auto s = weak.lock()) OpenOverlay(*s, weak, unitId, ref);
  });
}

}  // namespace platform::ads
