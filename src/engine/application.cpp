#include "engine/application.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "engine/log.h"

#ifndef GRAVELON_VERSION
#define GRAVELON_VERSION "0.0.0"
#endif

namespace engine {
namespace {

struct State {
  std::filesystem::path dataPath;
  std::string lastURL;
  std::function<void(const std::string&)> openURL;
  bool reachable = true;
  bool quit = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

int Application::targetFrameRate = -1;

const std::string& Application::version() {
  static const std::string v = GRAVELON_VERSION;
  return v;
}

std::filesystem::path Application::DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "gravelon";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "gravelon";
  return std::filesystem::current_path() / "gravelon-data";
}

std::filesystem::path Application::persistentDataPath() {
  auto& s = S();
  if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
  std::error_code ec;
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

void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }

void Application::ResetServices() {
  auto path = S().dataPath;
  S() = State{};
  S().dataPath = path;
}

}  // namespace engine
