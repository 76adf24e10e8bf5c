#pragma once
// Plays a scenario script against a game session: frames, input, widget actions and
// expectations. Exit status: 0 every expectation held, 1 one did not (or an action
// could not be done), 2 a script error (unknown command, a path that names nothing).
#include <iosfwd>
#include <string>

#include "engine/frontend.h"
#include "runner/script.h"
#include "runner/session.h"

namespace engine {
class GameObject;
}

namespace runner {

class ScriptRunner {
 public:
  ScriptRunner(Session& session, engine::Frontend* frontend, std::ostream& out, std::ostream& err);
  int Run(const Script& script);

  enum class Outcome { Ok, Failed, Error, Quit };

 private:
  Outcome Execute(const ScriptLine& line);
  Outcome Expect(const ScriptLine& line);
  Outcome Dump(const ScriptLine& line);

  // One frame of the current frame time.
  bool Frame();
  Outcome RunFor(float seconds);
  Outcome RunUntil(const ScriptLine& line, const std::function<bool()>& done, float timeout,
                   const std::string& what);

  // The object at a path argument; reports a script error when it names nothing.
  engine::GameObject* Resolve(const ScriptLine& line, std::size_t arg);
  template <class T>
  T* Widget(const ScriptLine& line, std::size_t arg, const char* kind);
  // Fails (1) when the widget cannot be used by a player right now.
  Outcome CheckUsable(const ScriptLine& line, engine::GameObject& object);
  // The widget at the path argument, checked as a player's action would be, then `action`.
  template <class T, class Action>
  Outcome Use(const ScriptLine& line, const char* kind, Action action);

  Outcome Fail(const ScriptLine& line, const std::string& found);
  Outcome Error(const ScriptLine& line, const std::string& reason);

  Session& session_;
  engine::Frontend* frontend_;
  std::ostream& out_;
  std::ostream& err_;
  std::string name_;
  float dt_ = 1.0f / 60.0f;
  bool windowClosed_ = false;
};

}  // namespace runner
