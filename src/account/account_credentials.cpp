/*
 * Keeps the sign-in secrets as one JSON object in a private file. Load turns whatever it finds
 * into secrets, with empty fields for what it cannot use, while Save writes a temporary file
 * beside the target and renames it into place, so a reader meets the old content or the new one.
 * Paths and reasons are logged, the secrets are not.
 */
#include "account/account_credentials.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "engine/log.h"

namespace gravelon {
namespace {

using engine::log::Printable;

// write may take fewer bytes than asked or be interrupted by a signal, so it goes on from `done`
// until all are out. On false, errno still tells why for the caller's log line.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

AccountSecrets AccountCredentials::Load() const {
  std::error_code ec;
  // A missing file is the ordinary first start, so this returns without a log line.
  if (!std::filesystem::exists(file_, ec)) return {};
  // A file others can read was not written by us: tighten it before trusting it.
  struct stat info {};
  if (::stat(file_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    engine::log::Warning("{} was readable by other users; it is now private",
                         Printable(file_.string(), engine::log::kPrintablePathBytes));
    ::chmod(file_.c_str(), 0600);
  }
  std::string why;
  auto text = ReadWholeFile(file_, &why);
  if (!text) {
    engine::log::Warning("cannot read {}: {}",
                         Printable(file_.string(), engine::log::kPrintablePathBytes), why);
    return {};
  }
  const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  AccountSecrets secrets;
  if (!json.is_object()) {
    engine::log::Warning("{} is damaged; signing in starts over",
                         Printable(file_.string(), engine::log::kPrintablePathBytes));
    return secrets;
  }
  // A missing or mistyped field stays empty and does not spoil the others.
  auto field = [&json](const char* name) {
    const auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  secrets.deviceCredential = field("deviceCredential");
  secrets.sessionToken = field("sessionToken");
  secrets.playerId = field("playerId");
  return secrets;
}

bool AccountCredentials::Save(const AccountSecrets& secrets) const {
  const std::string bytes = nlohmann::json{
      {"deviceCredential", secrets.deviceCredential},
      {"sessionToken", secrets.sessionToken},
      {"playerId",
       secrets.playerId}}.dump();
  std::error_code ec;
  // The error is not tested here: without the folder, the open below fails and is logged.
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Made private from the start: a chmod after writing would leave a moment when others
  // could read it.
  const std::filesystem::path temp = file_.string() + ".tmp-" + std::to_string(::getpid());
  // O_TRUNC empties a leftover of the same name, and O_NOFOLLOW refuses a symbolic link there.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  // Logs first, because close and unlink may change errno.
  const auto fail = [&](const char* what) {
    engine::log::Error("cannot save the sign-in file {}: {} ({})",
                       Printable(file_.string(), engine::log::kPrintablePathBytes), what,
                       std::strerror(errno));
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (fd < 0) return fail("open");
  // The mode given to open counts only for a newly created file; a leftover keeps its old one.
  if (::fchmod(fd, 0600) != 0) return fail("chmod");
  if (!WriteAll(fd, bytes)) return fail("write");
  // The data must be on disk before the rename, or a power loss could leave the new name on an
  // empty file.
  if (::fsync(fd) != 0) return fail("fsync");
  // Does not use `fail`, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The temporary file is in the same folder, so the rename stays on one file system and replaces
  // the target in one step.
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    engine::log::Error("cannot save the sign-in file {}: rename ({})",
                       Printable(file_.string(), engine::log::kPrintablePathBytes),
                       std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::string AccountCredentials::NewDeviceCredential() {
  std::array<unsigned char, 32> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // Two digits per byte, high half first: 0xA7 gives "a7", and 32 bytes give 64 characters.
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

}  // namespace gravelon
