#pragma once
// One stored value of the profile or device store, and how scripts and the inspection
// commands write it as text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/color.h"

namespace gravelon {

// The alternatives' order is also the type tag in the store files: only append.
using StoreValue = std::variant<std::int32_t, float, bool, std::string, engine::Color>;

// "int", "float", "bool", "string" or "color".
std::string_view TypeName(const StoreValue& value);

// Floats in their shortest round-trip form ("0.8", "1", "nan", "-0").
std::string FormatFloat(float value);
// Escapes quotes, backslashes and control bytes (\n, \t, \r, \xHH) so a value stays on
// one line; other bytes pass through.
std::string EscapeText(std::string_view text);
// A value as a script writes it: 12, 0.75, true, "text", RGBA(1, 0.5, 0, 1).
std::string FormatValue(const StoreValue& value);

// Reads a literal in the FormatValue syntax; nullopt when it is none. A number without
// a point or exponent is an int.
std::optional<StoreValue> ParseLiteral(std::string_view literal);

// Whether a stored value answers a script's expected literal: same type and equal,
// floats (and colour channels) within 1e-4, NaN matching NaN, and an int literal
// matching a float value of the same number.
bool ValuesMatch(const StoreValue& stored, const StoreValue& expected);

// Exact equality, floats compared by their bits (so NaN equals the same NaN and
// -0 differs from 0): what "reads back exactly what was written" means.
bool SameValue(const StoreValue& a, const StoreValue& b);

}  // namespace gravelon
