/*
 * Holds the app's process-wide settings behind static methods, with no locking. They live in two
 * function-local statics: the session state, which the registered reset replaces, and the
 * identity, which survives it. The identity names the default data folder, so it has to be set
 * before that folder is first asked for.
 */
#include "engine/app.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "engine/log.h"
#include "engine/session_resets.h"

namespace engine {
namespace {

struct State {
  std::filesystem::path dataPath;
  std::string lastURL;
  std::function<void(const std::string&)> openURL;
  bool reachable = true;
  bool quit = false;
};

// Built on first call, so static initialisers elsewhere can use it whatever order they run in.
State& S() {
  static State state;
  return state;
}

// Who the program is; set once by the program, kept across sessions.
struct Identity {
  std::string name = "game";
  std::string version = "0.0.0";
};

Identity& TheIdentity() {
  static Identity identity;
  return identity;
}

constexpr int kDefaultFrameRate = -1;

// A new session also picks its data folder afresh (runner::Session sets it right after).
[[maybe_unused]] const bool kSessionReset = SessionResets::Add("application", [] {
  // Drops the folder, link, handler and quit flag together; the frame rate lives outside State and
  // needs its own line.
  S() = State{};
  App::targetFramesPerSecond = kDefaultFrameRate;
});

}  // namespace

int App::targetFramesPerSecond = kDefaultFrameRate;

void App::SetIdentity(std::string name, std::string version) {
  TheIdentity() = {std::move(name), std::move(version)};
}

const std::string& App::name() { return TheIdentity().name; }
const std::string& App::version() { return TheIdentity().version; }

std::filesystem::path App::DefaultDataFolder() {
  // A variable that is set but empty counts as unset. With neither variable, the folder is
  // "game-data" under the working directory for the name "game".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / name();
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / name();
  return std::filesystem::current_path() / (name() + "-data");
}

std::filesystem::path App::dataFolder() {
  auto& s = S();
  // The resolved path is remembered, so a later change of name or environment does not move the
  // folder within the session.
  if (s.dataPath.empty()) s.dataPath = DefaultDataFolder();
  std::error_code ec;
  // The error_code form does not throw: a failure is logged and the path is returned anyway.
  // Running on each call, it also recreates a folder deleted meanwhile.
  std::filesystem::create_directories(s.dataPath, ec);
  if (ec)
    log::Error("cannot create the data folder {}: {}",
               log::Printable(s.dataPath.string(), log::kPrintablePathBytes), ec.message());
  return s.dataPath;
}

// Creates nothing yet; dataFolder does that. An empty path brings back the default.
void App::SetDataFolder(std::filesystem::path path) { S().dataPath = std::move(path); }

std::string App::deviceModel() {
  std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  if (product && std::getline(product, model) && !model.empty()) return model;
  return "Linux PC";
}

std::string App::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

void App::OpenLink(const std::string& url) {
  auto& s = S();
  s.lastURL = url;
  log::Info("open link {}", url);
  if (s.openURL) s.openURL(url);
}

// The reference is to live state: the next OpenLink or session reset changes what it reads.
const std::string& App::lastOpenedLink() { return S().lastURL; }

void App::SetLinkOpener(std::function<void(const std::string&)> handler) {
  S().openURL = std::move(handler);
}

bool App::internetReachable() { return S().reachable; }
void App::SetInternetReachable(bool reachable) { S().reachable = reachable; }

void App::Quit() { S().quit = true; }
bool App::quitRequested() { return S().quit; }

}  // namespace engine
