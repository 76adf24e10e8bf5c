#pragma once
// The device's sign-in secrets: the device credential (made once, kept across sign-outs so
// that this device signs in again as the same player) and the current session. They live
// in their own file in the data folder, readable by the user only (mode 0600), and never
// reach the log. Any thread; each object is used by one thread at a time.
#include <filesystem>
#include <optional>
#include <string>

namespace gravelon {

struct AccountSecrets {
  std::string deviceCredential;  // 64 hex digits
  std::string sessionToken;      // empty: signed out
  std::string playerId;          // the player of the session, or of the last one

  friend bool operator==(const AccountSecrets&, const AccountSecrets&) = default;
};

class AccountCredentials {
 public:
  static constexpr const char* kFileName = "account.credentials";

  explicit AccountCredentials(std::filesystem::path file) : file_(std::move(file)) {}

  // What the file holds; empty fields when it is missing or unreadable (logged).
  AccountSecrets Load() const;
  // Replaces the file crash-safely with mode 0600; false (logged) on failure.
  bool Save(const AccountSecrets& secrets) const;

  // 32 random bytes from the system, as hex.
  static std::string NewDeviceCredential();

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace gravelon
