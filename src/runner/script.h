#pragma once
// The scenario script language: one command a line, '#' starts a comment, strings in
// double quotes with \" \\ and \n escapes. See docs/scripts.md.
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

// Splits a script into lines of words. A syntax error (an unclosed string, a bad
// escape) gives an empty result and a message "LINE: reason".
std::optional<Script> ParseScript(const std::string& source, const std::string& name,
                                  std::string* error);

}  // namespace runner
