#pragma once
// Text views of the game for scripts: the widgets active in the hierarchy and the
// contents of the two stores.
#include <iosfwd>
#include <string>

namespace engine {
class Entity;
}

namespace runner {

// One line per widget: PATH, KIND, interactable=0|1, then its state.
void DumpUi(std::ostream& out);
void DumpProfile(std::ostream& out);
void DumpDevice(std::ostream& out);

// The text a check of `expect text` reads: the object's Text, else its InputField, else
// the first Text among its children (a button's label).
bool ReadText(const engine::Entity& object, std::string* text);
// The value of `expect value`: slider value, toggle 1/0, drop-down index, image fill.
bool ReadValue(const engine::Entity& object, float* value);

}  // namespace runner
