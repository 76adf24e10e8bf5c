#pragma once
// The scenario script language: one command a line, '#' starts a comment, strings in
// double quotes with \" \\ and \n escapes. See docs/scripts.md.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct ScriptLine {
  int number = 0;                  // 1-based line in the file
  std::string text;                // the line as written, for messages
  std::vector<std::string> words;  // the command and its arguments, strings unescaped
  std::vector<bool> quoted;        // whether each word was a quoted string
};

struct Script {
  std::string name;
  std::vector<ScriptLine> lines;
};

// The longest line a script may have, and the largest script file, in bytes.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxScriptFileBytes = 16 * 1024 * 1024;

// The text of a script file. Only a regular, readable file of at most
// kMaxScriptFileBytes is a script: a folder, a device or a pipe gives an empty result
// and the reason.
std::optional<std::string> ReadScriptFile(const std::filesystem::path& file, std::string* error);

// Splits a script into lines of words. A syntax error (an unclosed string, a bad
// escape, a line longer than kMaxScriptLineBytes) gives an empty result and a message
// "LINE: reason".
std::optional<Script> ParseScript(const std::string& source, const std::string& name,
                                  std::string* error);

}  // namespace runner
