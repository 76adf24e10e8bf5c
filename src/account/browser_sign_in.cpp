/*
 * Runs an OAuth sign-in through the browser as one sequence: it opens a loopback listener, sends
 * the player to the authorisation URL, reads the code from the redirect and, when asked, trades it
 * for an ID token. The state and the PKCE verifier made near the start tie the later steps
 * together: the state is compared when the redirect comes back, and the verifier goes out with the
 * code. Each return path of the sequence fills `out`, so a caller reads it after the sequence has
 * ended.
 */
#include "account/browser_sign_in.h"

#include <cctype>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/http/http_client.h"
#include "platform/http/pkce.h"

namespace gravelon {
namespace {

constexpr float kTokenExchangeSeconds = 15;
constexpr const char* kReturnPage =
    "<!doctype html><title>Gravelon</title><p>Signed in. You may close this window and go "
    "back to Gravelon.</p>";

// The status keeps its default, Failed; only the name and the message are set.
BrowserSignIn Failure(std::string status, std::string message) {
  BrowserSignIn out;
  out.errorStatus = std::move(status);
  out.errorMessage = std::move(message);
  return out;
}

// A missing parameter and an empty one both read as "", so callers test for empty only.
std::string Field(const std::map<std::string, std::string>& query, const char* name) {
  const auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

// "https://host:port/path" into the origin the HTTP client takes and the path.
bool SplitUrl(const std::string& url, std::string* origin, std::string* path) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const auto slash = url.find('/', scheme + 3);
  *origin = url.substr(0, slash);
  *path = slash == std::string::npos ? "/" : url.substr(slash);
  return true;
}

struct TokenAnswer {
  std::string idToken;
  std::string error;  // empty on success
};

TokenAnswer ReadTokenAnswer(const platform::http::Response& response) {
  if (!response.answered())
    return {{}, "the token endpoint did not answer: " + response.transportError};
  // With exceptions off, a body that is not JSON gives a discarded value. is_object() is then
  // false and each lookup returns an empty string, so an HTML error page is still reported by its
  // status.
  const auto json = nlohmann::json::parse(response.body, nullptr, false);
  auto text = [&](const char* name) {
    return json.is_object() && json.contains(name) && json[name].is_string()
               ? json[name].get<std::string>()
               : std::string();
  };
  // For example, status 400 with error "invalid_grant" and description "Bad Request" reads "the
  // token endpoint answered 400 (invalid_grant: Bad Request)".
  if (response.status != 200) {
    std::string why = text("error");
    if (!text("error_description").empty()) why += ": " + text("error_description");
    return {{},
            "the token endpoint answered " + std::to_string(response.status) +
                (why.empty() ? std::string() : " (" + why + ")")};
  }
  if (text("id_token").empty()) return {{}, "the token endpoint gave no ID token"};
  return {text("id_token"), {}};
}

}  // namespace

std::string FormEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte above 127 held in a signed char would be negative: invalid for
  // isalnum and a wrong index into kHex.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: a space is 0x20, so it becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string AuthorizationUrl(const OAuthClientSettings& client, const std::string& redirectUri,
                             const std::string& codeChallenge, const std::string& state) {
  // An endpoint that already carries a query is extended with "&" instead of getting a second "?".
  const char separator = client.authorizationEndpoint.find('?') == std::string::npos ? '?' : '&';
  return client.authorizationEndpoint + separator + "response_type=code" +
         "&client_id=" + FormEncode(client.clientId) + "&redirect_uri=" + FormEncode(redirectUri) +
         "&scope=" + FormEncode(client.scopes) + "&code_challenge=" + FormEncode(codeChallenge) +
         "&code_challenge_method=S256" + "&state=" + FormEncode(state);
}

BrowserSignIn ReadRedirect(const platform::http::LoopbackRequest& redirect,
                           const std::string& expectedState) {
  // A redirect without this sign-in's state may have been sent by another page: ignored.
  if (expectedState.empty() || Field(redirect.query, "state") != expectedState)
    return Failure("SIGN_IN_FAILED", "the browser's answer does not belong to this sign-in");
  const std::string error = Field(redirect.query, "error");
  // The player declining is an outcome of its own, without an error text, so callers can tell it
  // from a failure.
  if (error == "access_denied") {
    BrowserSignIn cancelled;
    cancelled.status = BrowserSignInStatus::Cancelled;
    return cancelled;
  }
  if (!error.empty()) {
    const std::string description = Field(redirect.query, "error_description");
    return Failure("SIGN_IN_FAILED", description.empty() ? error : error + ": " + description);
  }
  BrowserSignIn out;
  out.code = Field(redirect.query, "code");
  if (out.code.empty()) return Failure("SIGN_IN_FAILED", "the browser's answer has no code");
  // Set last: until a code has been found, the result still says Failed.
  out.status = BrowserSignInStatus::Completed;
  return out;
}

// The settings and the browser callback are taken by value because the sequence goes on after the
// call that started it has returned.
engine::Sequence RunBrowserSignIn(OAuthClientSettings client, SignInBrowser browser,
                                  bool exchangeForIdToken, BrowserSignIn* out) {
  std::string error;
  auto listener = platform::http::LoopbackListener::Open(&error);
  if (!listener) {
    *out = Failure("NETWORK_ERROR", error);
    co_return;
  }
  const platform::http::PkcePair pkce = platform::http::MakePkcePair();
  const std::string state = platform::http::RandomUrlToken(16);
  // ReadRedirect refuses an empty expected state, so going on without one could not succeed; it
  // ends before a browser is opened.
  if (pkce.verifier.empty() || state.empty()) {
    *out = Failure("INTERNAL_ERROR", "no random numbers for the sign-in");
    co_return;
  }
  // Receiving starts before the browser opens, so even an immediate redirect finds the listener
  // waiting.
  auto received = listener->Receive(client.browserTimeoutSeconds, kReturnPage);
  browser(AuthorizationUrl(client, listener->RedirectUri(), pkce.challenge, state));
  auto redirect = co_await received;
  if (!redirect.ok()) {
    *out = redirect.status() == engine::TaskStatus::TimedOut
               ? Failure("TIMEOUT", "the browser did not come back in time")
               : Failure("NETWORK_ERROR", redirect.error());
    co_return;
  }
  BrowserSignIn result = ReadRedirect(redirect.value(), state);
  if (result.status != BrowserSignInStatus::Completed) {
    *out = std::move(result);
    co_return;
  }
  // Whoever redeems the code must present this verifier and the same redirect URI the
  // authorisation URL carried, so both travel with the code.
  result.verifier = pkce.verifier;
  result.redirectUri = listener->RedirectUri();
  if (!exchangeForIdToken) {
    *out = std::move(result);
    co_return;
  }

  std::string origin, path;
  std::unique_ptr<platform::http::HttpClient> http;
  if (SplitUrl(client.tokenEndpoint, &origin, &path))
    http = platform::http::CreateHttpClient({origin, ""}, &error);
  else
    error = "the token endpoint is not a URL";
  if (!http) {
    *out = Failure("DEVELOPER_ERROR", error);
    co_return;
  }
  platform::http::Request request{.method = "POST",
                                  .path = path,
                                  .contentType = "application/x-www-form-urlencoded",
                                  .timeoutSeconds = kTokenExchangeSeconds};
  // The values are encoded because a raw "&" or "+" in one would be read as a separator or a
  // space.
  request.body = "grant_type=authorization_code&code=" + FormEncode(result.code) +
                 "&code_verifier=" + FormEncode(result.verifier) +
                 "&redirect_uri=" + FormEncode(result.redirectUri) +
                 "&client_id=" + FormEncode(client.clientId);
  if (!client.clientSecret.empty())
    request.body += "&client_secret=" + FormEncode(client.clientSecret);
  // The request's own limit is 15 seconds and the call around it gets 16, which leaves the request
  // time to report its own error first.
  auto answer = co_await http->Run<TokenAnswer>(
      [request](platform::http::HttpConnection& connection, std::string&) {
        return ReadTokenAnswer(connection.Send(request));
      },
      kTokenExchangeSeconds + 1);
  if (!answer.ok()) {
    *out = Failure("NETWORK_ERROR", "the token exchange " + answer.error());
    co_return;
  }
  if (!answer.value().error.empty()) {
    *out = Failure("SIGN_IN_FAILED", answer.value().error);
    co_return;
  }
  result.idToken = answer.value().idToken;
  *out = std::move(result);
}

}  // namespace gravelon
