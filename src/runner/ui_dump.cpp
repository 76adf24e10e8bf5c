/*
 * Writes the live object tree and the two stores as tab-separated lines, and reads one text or
 * value from a single object. DumpUi starts at each root and DumpObject recurses, printing the
 * components that Describe recognises. ReadText and ReadValue do not use Describe: they try
 * component types in their own order and return false, leaving the output untouched, when none
 * fits.
 */
#include "runner/ui_dump.h"

#include <ostream>

#include "core/device_store.h"
#include "core/profile_store.h"
#include "core/store_value.h"
#include "engine/engine.h"
#include "engine/object_path.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace runner {
namespace {

using gravelon::EscapeText;
using gravelon::FormatFloat;

// Kind and state of a widget component, or false for a component that is no widget.
bool Describe(engine::Component& c, std::string* kind, std::string* state) {
  // The first matching cast wins, so a widget type derived from another one listed here has to be
  // tested before its base.
  if (auto* t = dynamic_cast<engine::Text*>(&c)) {
    *kind = "Text";
    *state = "text=\"" + EscapeText(t->text) + "\"";
  } else if (auto* i = dynamic_cast<engine::Image*>(&c)) {
    *kind = "Image";
    *state = "fill=" + FormatFloat(i->fillAmount);
  } else if (dynamic_cast<engine::RawImage*>(&c)) {
    *kind = "RawImage";
    // An empty state makes DumpObject leave out the last column together with its tab.
    state->clear();
  } else if (dynamic_cast<engine::Button*>(&c)) {
    *kind = "Button";
    state->clear();
  } else if (auto* tg = dynamic_cast<engine::Toggle*>(&c)) {
    *kind = "Toggle";
    *state = std::string("on=") + (tg->isOn() ? "1" : "0");
  } else if (auto* s = dynamic_cast<engine::Slider*>(&c)) {
    *kind = "Slider";
    *state = "value=" + FormatFloat(s->value());
  } else if (auto* d = dynamic_cast<engine::Dropdown*>(&c)) {
    *kind = "Dropdown";
    *state = "index=" + std::to_string(d->value());
  } else if (auto* f = dynamic_cast<engine::InputField*>(&c)) {
    *kind = "InputField";
    *state = "text=\"" + EscapeText(f->text()) + "\"";
  } else if (auto* p = dynamic_cast<engine::ColorPicker*>(&c)) {
    const engine::Color col = p->color();
    *kind = "ColorPicker";
    *state = "color=" + FormatFloat(col.r) + "," + FormatFloat(col.g) + "," + FormatFloat(col.b) +
             "," + FormatFloat(col.a);
  } else {
    return false;
  }
  return true;
}

void DumpObject(engine::Entity& o, std::ostream& out) {
  // Returning here also skips the whole subtree, so each object needs to check only its own flag
  // and not its ancestors'.
  if (!o.active() || o.destroyQueued()) return;
  std::string path;
  // A control's own background image or label is part of the control, not a widget of
  // its own.
  const bool control = o.Get<engine::Selectable>() != nullptr;
  for (auto& c : o.components()) {
    std::string kind, state;
    // The test is per object: an Image beside a Selectable gets no line, while an enabled Text on
    // an active child object is reached by the recursion and gets its own.
    if (control && !dynamic_cast<engine::Selectable*>(c.get())) continue;
    if (!c->enabled() || !Describe(*c, &kind, &state)) continue;
    // The path is built only once there is a line to print, then reused for the object's other
    // widgets.
    if (path.empty()) path = engine::PathOf(o);
    auto* sel = dynamic_cast<engine::Selectable*>(c.get());
    // A component that is not a Selectable prints 0, just like a control that cannot be used at
    // the moment.
    out << path << '\t' << kind << "\tinteractable=" << (sel && sel->IsInteractable() ? 1 : 0);
    if (!state.empty()) out << '\t' << state;
    out << '\n';
  }
  // Children follow their parent's lines, so the output is in depth-first order.
  for (std::size_t i = 0; i < o.children().size(); ++i) DumpObject(*o.children()[i], out);
}

void DumpStore(const gravelon::StoreMap& values, std::ostream& out) {
  for (auto& [key, value] : values)
    out << key << '\t' << gravelon::TypeName(value) << '\t' << gravelon::FormatValue(value) << '\n';
}

}  // namespace

void DumpUi(std::ostream& out) {
  for (engine::Entity* root : engine::Engine::instance().AllRoots()) DumpObject(*root, out);
}

void DumpProfile(std::ostream& out) { DumpStore(gravelon::ProfileStore::Values(), out); }
void DumpDevice(std::ostream& out) { DumpStore(gravelon::DeviceStore::Values(), out); }

bool ReadText(const engine::Entity& o, std::string* text) {
  if (auto* t = o.Get<engine::Text>()) {
    *text = t->text;
    return true;
  }
  if (auto* f = o.Get<engine::InputField>()) {
    *text = f->text();
    return true;
  }
  // Reached only when the object itself has neither component, so an object's own text wins over a
  // child's.
  if (auto* t = o.FindInChildren<engine::Text>(true)) {
    *text = t->text;
    return true;
  }
  return false;
}

// Image is tried last, so a slider or toggle with an Image on the same object reports its own
// value and not the image's fill.
bool ReadValue(const engine::Entity& o, float* value) {
  if (auto* s = o.Get<engine::Slider>()) {
    *value = s->value();
  } else if (auto* t = o.Get<engine::Toggle>()) {
    *value = t->isOn() ? 1.0f : 0.0f;
  } else if (auto* d = o.Get<engine::Dropdown>()) {
    *value = static_cast<float>(d->value());
  } else if (auto* i = o.Get<engine::Image>()) {
    *value = i->fillAmount;
  } else {
    return false;
  }
  return true;
}

}  // namespace runner
