#pragma once
// Google sign-in for installed applications: the OAuth 2.0 authorisation-code flow with
// PKCE (S256) and a loopback redirect. The system browser (or the headless stand-in) opens
// the authorisation URL; a one-shot listener on 127.0.0.1 receives the code, checked
// against this sign-in's `state`; for Google the code is then exchanged for the ID token,
// for Play Games it goes to the accounts server with its verifier and redirect URI. Codes,
// verifiers and tokens never reach the log. Main thread.
#include <functional>
#include <string>

#include "engine/sequence.h"
#include "platform/http/loopback_listener.h"

namespace gravelon {

// One OAuth client of this installation (gravelon.toml's [online]).
struct OAuthClientSettings {
  std::string clientId;      // empty: this installation has no such sign-in
  std::string clientSecret;  // an installed app's (not confidential, but never logged)
  std::string scopes = "openid email";
  std::string authorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
  std::string tokenEndpoint = "https://oauth2.googleapis.com/token";
  float browserTimeoutSeconds = 300;  // real seconds the player has to finish in the browser

  bool configured() const { return !clientId.empty(); }
};

// Opens a URL for the player to sign in (the system browser, or the stand-in).
using SignInBrowser = std::function<void(const std::string& url)>;

enum class BrowserSignInStatus { Completed, Cancelled, Failed };

struct BrowserSignIn {
  BrowserSignInStatus status = BrowserSignInStatus::Failed;
  std::string code;         // Completed: the authorisation code
  std::string verifier;     // its PKCE verifier
  std::string redirectUri;  // the redirect URI it was issued for
  std::string idToken;      // Completed with the exchange: Google's ID token
  // Failed: the sign-in status name ("TIMEOUT", "NETWORK_ERROR", ...) and what happened.
  std::string errorStatus;
  std::string errorMessage;
};

// The URL that starts the sign-in in the browser.
std::string AuthorizationUrl(const OAuthClientSettings& client, const std::string& redirectUri,
                             const std::string& codeChallenge, const std::string& state);
// What the browser's redirect says: the code of this sign-in (its `state` matches), a
// cancel (access_denied), or a failure.
BrowserSignIn ReadRedirect(const platform::http::LoopbackRequest& redirect,
                           const std::string& expectedState);
// "a%20b" style encoding of a query or form value.
std::string FormEncode(const std::string& value);

// The whole browser part into `out` (which must outlive the sequence): listener, PKCE,
// the opened URL, the redirect, and with `exchangeForIdToken` the token exchange.
engine::Sequence RunBrowserSignIn(OAuthClientSettings client, SignInBrowser browser,
                                  bool exchangeForIdToken, BrowserSignIn* out);

}  // namespace gravelon
