#pragma once
// Results of the server's operations: a value, or an error with a stable wire code.
#include <string>
#include <utility>
#include <variant>

namespace server {

// Each code has a fixed wire name (ErrorCodeName) that clients match on; codes only grow.
enum class ErrorCode {
  kInvalidRequest,
  kUnauthorized,
  kForbidden,
  kNotFound,
  kVersionConflict,
  kAlreadyLinked,          // the identity belongs to another player
  kProviderAlreadyLinked,  // the player already has another identity of that provider
  kInvalidDisplayName,
  kInvalidKey,
  kTooLarge,
  kQuotaExceeded,
  kInvalidIdentity,      // the provider refused the token or code
  kProviderUnavailable,  // the provider could not be reached: worth a retry
  kProviderNotConfigured,
  kRateLimited,
  kInternal,
};

const char* ErrorCodeName(ErrorCode code);

struct Error {
  ErrorCode code = ErrorCode::kInternal;
  std::string message;
};

struct Ok {};

template <class T, class E = Error>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const E& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

using Status = Result<Ok>;

inline Error MakeError(ErrorCode code, std::string message) { return {code, std::move(message)}; }

}  // namespace server
