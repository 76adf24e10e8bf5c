#pragma once
// What an identity check answers: a verified identity, a refusal of what the client sent,
// or a provider the server could not reach (which says nothing about the client's proof).
#include <optional>
#include <string>

namespace server::identity {

struct VerifiedIdentity {
  std::string provider;  // "google" or "playgames"
  std::string subject;   // the provider's stable account identifier
  std::optional<std::string> name;
  std::optional<std::string> email;  // only an address the provider says it verified
};

enum class IdentityOutcome {
  Ok,
  Invalid,      // the token or code is refused: answer the client with an auth error
  Unavailable,  // the provider could not be asked: answer "try again later"
};

struct IdentityResult {
  IdentityOutcome outcome = IdentityOutcome::Invalid;
  VerifiedIdentity identity;  // set when outcome is Ok
  std::string reason;         // a short fixed phrase when not Ok; never a token or secret

  static IdentityResult Ok(VerifiedIdentity identity) {
    return {IdentityOutcome::Ok, std::move(identity), {}};
  }
  static IdentityResult Invalid(std::string reason) {
    return {IdentityOutcome::Invalid, {}, std::move(reason)};
  }
  static IdentityResult Unavailable(std::string reason) {
    return {IdentityOutcome::Unavailable, {}, std::move(reason)};
  }
  bool ok() const { return outcome == IdentityOutcome::Ok; }
};

}  // namespace server::identity
