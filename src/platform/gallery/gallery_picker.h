#pragma once
// The gallery picker: lets the player choose one image file and answers with its path, or
// with nothing when the player cancels. On the desktop it is the system's file chooser
// (zenity --file-selection, run with an argument list, never a shell); without one, or in
// headless runs, the next answer comes from Answer() (the script's `pick-file`). Answers
// reach `done` on the main thread at the start of a later frame, never inside Pick. Main
// thread only; a new session forgets pending answers and pickers.
#include <functional>
#include <optional>
#include <string>

namespace platform::gallery {

class GalleryPicker {
 public:
  using Done = std::function<void(std::optional<std::string> path)>;

  // `mimeFilter` such as "image/*"; `title` may be empty. A picker opened while another
  // waits replaces it (the older one hears nothing).
  static void PickImage(const std::string& mimeFilter, const std::string& title, Done done);
  // Answers the picker that waits, or the next one to open (nullopt: cancelled).
  static void Answer(std::optional<std::string> path);
  // Whether the system's chooser may be used (windowed games; off for headless runs).
  static void UseSystemChooser(bool use);
  // A picker is open and waits for an answer.
  static bool waiting();
};

}  // namespace platform::gallery
