/*
 * Turns a scenario script into numbered lines of words in two independent steps: one loads the
 * bytes of a file, the other splits text already in memory and touches no file. Both report
 * failure as an empty optional and put the reason in `error`, which may be null. The size limits
 * are checked in both steps, so neither depends on the other having run.
 */
#include "runner/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace runner {

std::optional<std::string> ReadScriptFile(const std::filesystem::path& file, std::string* error) {
  // Returns nullopt so that a guard can return it directly. After the open, its result is dropped
  // instead: `text` stays empty and control still reaches the close.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  // Non-blocking, so that a pipe with no writer is reported rather than waited on; the
  // checks are made on the opened file itself.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) != 0) {
    fail(std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    fail(S_ISDIR(info.st_mode) ? "is a folder, not a script file" : "is not a regular file");
  } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptFileBytes) {
    fail("is larger than " + std::to_string(kMaxScriptFileBytes / (1024 * 1024)) + " MiB");
  } else {
    // Set before the first read, so an empty file gives an empty text rather than a failure.
    text.emplace();
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A signal cut the read short before it delivered anything, so it is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        text.reset();
        fail(std::strerror(errno));
        break;
      }
      if (n == 0) break;
      text->append(buffer, static_cast<std::size_t>(n));
      // The file may have grown since it was measured.
      if (text->size() > kMaxScriptFileBytes) {
        text.reset();
        fail("is larger than " + std::to_string(kMaxScriptFileBytes / (1024 * 1024)) + " MiB");
        break;
      }
    }
  }
  ::close(fd);
  return text;
}

std::optional<Script> ParseScript(const std::string& source, const std::string& name,
                                  std::string* error) {
  Script script{name, {}};
  std::istringstream in(source);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // getline splits at '\n' only; without this a CRLF file would leave '\r' on the last bare
    // word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.size() > kMaxScriptLineBytes) {
      if (error)
        *error = std::to_string(number) + ": the line is longer than " +
                 std::to_string(kMaxScriptLineBytes) + " bytes";
      return std::nullopt;
    }
    ScriptLine line{number, raw, {}, {}};
    std::size_t i = 0;
    while (i < raw.size()) {
      const char c = raw[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      // Only where a word could start: `a#b` is one word, and a '#' within quotes is ordinary
      // text.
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
            // A backslash that ends the line leaves `closed` false, so it is reported as an
            // unclosed string.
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
        // Pushed even when empty, so `""` counts as an argument. `words` and `quoted` must grow
        // together.
        line.words.push_back(word);
        line.quoted.push_back(true);
        continue;
      }
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
      line.words.push_back(word);
      line.quoted.push_back(false);
    }
    // Blank and comment lines are dropped, but `number` has counted them, so messages still point
    // at the right line.
    if (!line.words.empty()) script.lines.push_back(std::move(line));
  }
  return script;
}

}  // namespace runner
