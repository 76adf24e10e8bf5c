/*
 * Static methods over two process-wide objects, one for the session and one for the program's
 * identity. The session object is replaced whole when a new session begins, while the identity
 * stays. Paths are worked out on demand, links are recorded and then handed to an optional
 * handler, and quitting only raises a flag for others to poll.
 */
#include "engine/application.h"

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

// The function-local static exists from the first call on, so code running during static
// initialisation can reach it.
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
  // The default State has an empty path, which makes the next persistentDataPath call resolve the
  // folder again. The target frame rate is a separate static, hence the second assignment.
  S() = State{};
  Application::targetFrameRate = kDefaultFrameRate;
});

}  // namespace

int Application::targetFrameRate = kDefaultFrameRate;

void Application::SetIdentity(std::string name, std::string version) {
  TheIdentity() = {std::move(name), std::move(version)};
}

const std::string& Application::name() { return TheIdentity().name; }
const std::string& Application::version() { return TheIdentity().version; }

std::filesystem::path Application::DefaultDataPath() {
  // Checks for empty as well as null, since an empty value would give a path relative to the
  // working directory. For the name "game" the HOME branch ends in .local/share/game.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / name();
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / name();
  return std::filesystem::current_path() / (name() + "-data");
}

std::filesystem::path Application::persistentDataPath() {
  auto& s = S();
  // Resolved once and kept, so SetIdentity must come before the first call for its name to show in
  // the default path.
  if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
  std::error_code ec;
  // Failure is reported only in the log; the caller still gets the path and meets the error when
  // it writes there. An existing folder is not an error.
  std::filesystem::create_directories(s.dataPath, ec);
  if (ec)
    log::Error("cannot create the data folder {}: {}",
               log::Printable(s.dataPath.string(), log::kPrintablePathBytes), ec.message());
  return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  S().dataPath = std::move(path);
}

std::string Application::deviceModel() {
  std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  // Falls back when the file is absent, unreadable or starts with an empty line.
  if (product && std::getline(product, model) && !model.empty()) return model;
  return "Linux PC";
}

std::string Application::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

void Application::OpenURL(const std::string& url) {
  auto& s = S();
  // Recorded before the handler runs, so the link is kept even with no handler, and a handler can
  // already read it back.
  s.lastURL = url;
  log::Info("open link {}", url);
  if (s.openURL) s.openURL(url);
}

const std::string& Application::lastOpenedURL() { return S().lastURL; }

void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
  S().openURL = std::move(handler);
}

bool Application::internetReachable() { return S().reachable; }
void Application::SetInternetReachable(bool reachable) { S().reachable = reachable; }

// Nothing in this code lowers the flag again except the session reset.
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }

}  // namespace engine
