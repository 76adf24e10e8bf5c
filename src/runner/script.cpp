#include "runner/script.h"

#include <sstream>

namespace runner {

std::optional<Script> ParseScript(const std::string& source, const std::string& name,
                                  std::string* error) {
  Script script{name, {}};
  std::istringstream in(source);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    ScriptLine line{number, raw, {}, {}};
    std::size_t i = 0;
    while (i < raw.size()) {
      const char c = raw[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c == '#') break;
      std::string word;
      if (c == '"') {
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char d = raw[i++];
          if (d == '"') {
            closed = true;
            break;
          }
          if (d == '\\') {
            if (i >= raw.size()) break;
            const char e = raw[i++];
            if (e == 'n')
              d = '\n';
            else if (e == '"' || e == '\\')
              d = e;
            else {
              if (error) *error = std::to_string(number) + ": unknown escape \\" + e;
              return std::nullopt;
            }
          }
          word += d;
        }
        if (!closed) {
          if (error) *error = std::to_string(number) + ": unclosed string";
          return std::nullopt;
        }
        line.words.push_back(word);
        line.quoted.push_back(true);
        continue;
      }
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
      line.words.push_back(word);
      line.quoted.push_back(false);
    }
    if (!line.words.empty()) script.lines.push_back(std::move(line));
  }
  return script;
}

}  // namespace runner
