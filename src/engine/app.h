#pragma once
// App services: version, data folder, device, links, reachability, and the
// pause/focus/quit events that components receive (Component::OnAppPause, ...).
// A new session (SessionResets::BeginSession) puts every one back to its start: default
// data folder, no link handler, reachable, no quit asked, targetFrameRate -1.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class App {
 public:
  // The program's name (the data folder's name) and version ("0.1.0"), set once at
  // start by the program; "game" and "0.0.0" until then.
  static void SetIdentity(std::string name, std::string version);
  static const std::string& name();
  static const std::string& version();

  // The per-user writable folder for saves; created on first use.
  static std::filesystem::path dataFolder();
  static void SetDataFolder(std::filesystem::path path);
  // $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
  static std::filesystem::path DefaultDataFolder();

  static std::string deviceModel();
  static std::string operatingSystem();

  // Opens a link with the operating system. The backend decides how (the desktop opens
  // it, headless records it); the last link is kept for checks.
  static void OpenLink(const std::string& url);
  static const std::string& lastOpenedLink();
  static void SetLinkOpener(std::function<void(const std::string&)> handler);

  // Whether the internet is reachable (scripts and tests switch it).
  static bool internetReachable();
  static void SetInternetReachable(bool reachable);

  // Asks the main loop to stop at the end of the frame; the quit event runs first.
  // Frames per second the main loop aims for; -1: as fast as the display allows.
  static int targetFramesPerSecond;

  static void Quit();
  static bool quitRequested();
};

}  // namespace engine
