#pragma once
// A compact JWS (header.payload.signature) split and decoded strictly, before any key is
// looked at. Only RS256 tokens get past the header: the token never chooses how it is
// checked.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace server::identity {

struct CompactJws {
  nlohmann::json header;     // a JSON object
  nlohmann::json payload;    // a JSON object
  std::string signingInput;  // "header.payload" as sent: what the signature covers
  std::string signature;     // raw bytes
};

// Why a token was refused before its signature was checked; each has its own phrase.
enum class JwsFault {
  NotThreeParts,
  MalformedBase64,
  MalformedJson,
  HeaderNotObject,
  AlgorithmNotRs256,
  PayloadNotObject,
  EmptySignature,
};

const char* Describe(JwsFault fault);

std::variant<CompactJws, JwsFault> ParseCompactJws(std::string_view token);

}  // namespace server::identity
