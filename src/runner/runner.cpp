/*
 * Turns the command line into one run of the game and its exit status. Main parses the options,
 * answers the inspection and help commands at once, then reads the script, installs the signal
 * handlers, takes the data folder's lock and creates the session, in that order. Control then
 * passes to RunLive for a player at a window, or to RunScript for a scenario or the built-in demo,
 * with or without a window. Usage and script errors found here give status 2.
 */
#include "runner/runner.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <string_view>

#include "engine/app.h"

#include "core/data_folder_lock.h"
#include "core/store_inspect.h"
#include "engine/log.h"
#include "runner/quit_signals.h"
#include "runner/script.h"
#include "runner/script_runner.h"
#include "runner/session.h"

namespace runner {
namespace {

// The exit status when another game holds the data folder (docs/scripts.md).
constexpr int kExitDataFolderInUse = 3;

// What a run without a script does: boot, press start, reach the garage, show its UI.
constexpr const char* kDemoScript = R"(# the built-in demo
frames 30
click Canvas/StartButton
until-scene 1 15
frames 10
dump ui
)";

// A live windowed session: frames at the window's pace until the player closes it or
// a quit signal comes.
int RunLive(Session& session, engine::Frontend& frontend) {
  // The steady clock keeps a change of the system time from producing a negative or huge frame
  // time.
  auto last = std::chrono::steady_clock::now();
  // The signal is tested first, so once one is recorded no further events are pumped and no
  // further frame runs.
  while (!PendingQuitSignal() && frontend.PumpEvents()) {
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    session.Tick(dt);
    frontend.Present();
    // Tested after Present, so the frame in which the game asked to quit is still shown.
    if (engine::App::quitRequested()) break;
  }
  session.Quit();
  // Read again after Quit, so a signal that arrives while the session is quitting also sets the
  // status. SIGTERM, number 15, gives 143.
  const int signal = PendingQuitSignal();
  return signal ? ExitStatusOfSignal(signal) : 0;
}

// `frontend` is null when no window is used. `file` only labels parse errors, which is why the
// built-in script can pass a name that is no file.
int RunScript(Session& session, engine::Frontend* frontend, const std::string& file,
              const std::string& text, bool realtime) {
  std::string error;
  auto script = ParseScript(text, file, &error);
  if (!script) {
    std::cerr << engine::log::Printable(file, engine::log::kPrintablePathBytes) << ":"
              << engine::log::Printable(error) << "\n";
    return 2;
  }
  ScriptRunner runner(session, frontend, std::cout, std::cerr);
  runner.SetRealtime(realtime);
  const int status = runner.Run(*script);
  session.Quit();
  return status;
}

// An empty folder name would quietly mean the default folder, and so the player's own
// saves.
int NoDataFolder() {
  std::cerr << "--data-dir names no folder; give a folder, or leave the option out for the "
               "default ($XDG_DATA_HOME/gravelon)\n";
  return 2;
}

}  // namespace

int Main(int argc, char** argv, FrontendFactory windowed) {
  IdentifyGame();
  CLI::App app{"Gravelon: an open-world driving game"};
  app.set_help_flag("-h,--help", "Show this help");
  bool headless = false, verbose = false, scriptHelp = false, realtime = false;
  std::string dataDir, scriptFile, server;
  std::uint32_t seed = 0;
  app.add_flag("--headless", headless, "Run without a window: fixed frame time, scripted input");
  // The option is kept because its count tells an empty value that was given from an option left
  // out; `dataDir` is empty in both cases.
  auto* dataDirOption =
      app.add_option("--data-dir", dataDir, "Folder of saves and device settings");
  app.add_option("--seed", seed, "Seed of the game's random numbers");
  app.add_option("--script", scriptFile, "Scenario script to play (see docs/scripts.md)");
  app.add_flag("--realtime", realtime,
               "Scripted frames follow the wall clock (service replies take real time)");
  app.add_option("--server", server,
                 "Accounts server (https://host:port); default: gravelon.toml, else embedded");
  app.add_flag("--verbose", verbose, "Print info lines of the log too");
  app.add_flag("--script-help", scriptHelp, "List the commands of the script language");

  auto* store = app.add_subcommand("store", "Look inside a save file");
  // A bare `store` is a parse error: it needs either `dump` or `check`.
  store->require_subcommand(1);
  std::string storeFile;
  auto* dump = store->add_subcommand("dump", "Every key with its type and value");
  dump->add_option("FILE", storeFile)->required();
  auto* check = store->add_subcommand("check", "Exit 0 when the file is intact, 1 with a reason");
  check->add_option("FILE", storeFile)->required();

  // CLI11 reads "--data-dir=" as asking for the next argument ("--data-dir= --headless"
  // would make a folder named --headless).
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--data-dir=") return NoDataFolder();
  try {
    // CLI11 also throws for --help; `exit` prints the help and returns 0 for that, and a nonzero
    // status for real errors.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  // Both commands return before the lock and the session, so looking into a save file starts no
  // game.
  if (*dump) return gravelon::StoreDumpCommand(storeFile, std::cout, std::cerr);
  if (*check) return gravelon::StoreCheckCommand(storeFile, std::cout, std::cerr);
  if (scriptHelp) {
    ScriptRunner::PrintHelp(std::cout);
    return 0;
  }

  // Catches an empty value given as a separate argument, as in --data-dir "", which the scan above
  // does not match.
  if (dataDirOption->count() > 0 && dataDir.empty()) return NoDataFolder();
  engine::log::SetVerbose(verbose);
  std::string scriptText = kDemoScript;
  if (!scriptFile.empty()) {
    std::string why;
    // Read before the lock and the session exist, so a mistyped script path ends the run without
    // touching the data folder.
    auto text = ReadScriptFile(scriptFile, &why);
    if (!text) {
      std::cerr << "cannot read the script "
                << engine::log::Printable(scriptFile, engine::log::kPrintablePathBytes) << ": "
                << why << "\n";
      return 2;
    }
    scriptText = std::move(*text);
  }

  SessionOptions options;
  if (!dataDir.empty()) options.dataDir = dataDir;
  options.seed = seed;
  // A build that passes an empty factory runs headless even when --headless was not given.
  options.headless = headless || !windowed;
  options.server = server;

  if (!headless && !windowed)
    std::cerr << "This build has no window; running headless (see --headless in --help).\n";

  InstallQuitSignals();
  // A second game on the same data folder would break the first one's saves.
  std::string lockError;
  bool lockHeld = false;
  // Three outcomes: the lock is taken; another game holds it, and the run ends with status 3; or
  // taking it fails for another reason, and the run goes on after printing why. The variable is
  // declared before the session so that it is destroyed after it, once the session is done with
  // the folder.
  auto folderLock = gravelon::DataFolderLock::Take(
      options.dataDir.value_or(engine::App::DefaultDataFolder()), &lockError, &lockHeld);
  if (!folderLock) std::cerr << lockError << '\n';
  if (lockHeld) return kExitDataFolderInUse;

  Session session(options);
  if (!options.headless) {
    // Declared after the session it was made for, so it is destroyed first. Pacing is requested
    // only for live play; a script in a window runs without it.
    std::unique_ptr<engine::Frontend> frontend =
        windowed(session, WindowRequest{.paced = scriptFile.empty()});
    if (frontend) {
      if (scriptFile.empty()) return RunLive(session, *frontend);
      return RunScript(session, frontend.get(), scriptFile, scriptText, realtime);
    }
    std::cerr << "No window could be opened; running the headless demo instead. "
                 "Use --headless --script FILE to play a scenario without a display.\n";
  }
  // Reached in a headless run and also when the window could not be opened; a script given on the
  // command line is still the one played.
  return RunScript(session, nullptr, scriptFile.empty() ? "demo" : scriptFile, scriptText,
                   realtime);
}

}  // namespace runner
