#pragma once
// Tells the player, once, that a store could not be saved: a failed save is otherwise
// invisible, and the game goes on as if it had worked. Shown again only after a save of
// that store has worked since. Main thread only (it opens a dialog).
#include <string>
#include <string_view>

namespace gravelon {

class SaveFailureNotice {
 public:
  // `what` names what was not saved in the dialog ("YOUR PROGRESS").
  explicit SaveFailureNotice(std::string what) : what_(std::move(what)) {}

  // A save failed; `error` is the logged reason, whose last part ("No space left on
  // device") the dialog shows. The next save point tries again.
  void Failed(std::string_view error);
  // The store's file could not be opened at start, so nothing is saved over it until the
  // game starts again.
  void Refused(std::string_view error);
  void Succeeded() { shown_ = false; }

  static constexpr std::string_view kTitle = "SAVE FAILED";

 private:
  void Show(const std::string& message);
  std::string what_;
  bool shown_ = false;
};

}  // namespace gravelon
