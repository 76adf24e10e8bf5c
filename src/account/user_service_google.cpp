// UserService: sign-in and linking with Google and with Google Play Games, through the
// browser (browser_sign_in.h) and the accounts server.
#include "account/account_server.h"
#include "account/user_service.h"
#include "core/device_store.h"
#include "core/game_notification.h"
#include "engine/app.h"

namespace gravelon {
namespace {

constexpr const char* kNoGoogleSignIn = "this installation has no Google sign-in";

template <class T>
bool Succeeded(const engine::TaskResult<ApiReply<T>>& result) {
  return result.ok() && result.value().ok();
}
template <class T>
std::string FailureMessage(const engine::TaskResult<ApiReply<T>>& result) {
  return result.ok() ? result.value().error.message : result.error();
}
template <class T>
bool AlreadyLinked(const engine::TaskResult<ApiReply<T>>& result) {
  if (!result.ok()) return false;
  const std::string& code = result.value().error.code;
  return code == "already_linked" || code == "provider_already_linked";
}

SignInBrowser Browser() {
  if (const auto& browser = AccountServer::settings().signInBrowser) return browser;
  return [](const std::string& url) { engine::App::OpenLink(url); };
}

void Notify(const std::string& message) {
  if (GameNotification::manage) GameNotification::manage->ShowNotification(message);
}

// Tells the player why a browser sign-in did not finish; false when it did, so the
// caller goes on with the token.
bool ReportUnfinishedSignIn(const BrowserSignIn& result, const char* failedTitle,
                            const char* cancelledTitle, const char* cancelledMessage) {
  switch (result.status) {
    case BrowserSignInStatus::Failed:
      if (!result.errorStatus.empty())
        GameNotification::Show(NotificationMode::error, failedTitle,
                               result.errorStatus + " " + result.errorMessage);
      else
        GameNotification::Show(NotificationMode::error, "Got Unexpected Exception",
                               result.errorMessage);
      return true;
    case BrowserSignInStatus::Cancelled:
      GameNotification::Show(NotificationMode::error, cancelledTitle, cancelledMessage);
      return true;
    case BrowserSignInStatus::Completed: return false;
  }
  return true;
}

}  // namespace

void UserService::UserAuthenticateWithGooglePlay() {
  if (!AccountServer::settings().playGames.configured()) {
    GameNotification::Show(NotificationMode::error, "authenticate With googlePlay",
                           kNoGoogleSignIn);
    return;
  }
  if (RefusedWhileBusy("Google Play Games sign-in")) return;
  StartSequence(UserAuthenticateWithGooglePlayAsync(false));
}

void UserService::UserLinkWithGooglePlay() {
  if (!AccountServer::settings().playGames.configured()) {
    GameNotification::Show(NotificationMode::error, "authenticate with googlePlay",
                           kNoGoogleSignIn);
    return;
  }
  if (RefusedWhileBusy("the Google Play Games link")) return;
  StartSequence(UserAuthenticateWithGooglePlayAsync(true));
}

void UserService::UserAuthenticationWithGoogle() {
  if (!AccountServer::settings().google.configured()) {
    GameNotification::Show(NotificationMode::error, "Google Signin", kNoGoogleSignIn);
    return;
  }
  if (RefusedWhileBusy("Google sign-in")) return;
  StartSequence(UserAuthenticationWithGoogleAsync(false));
}

void UserService::UserLinkWithGoogle() {
  if (!AccountServer::settings().google.configured()) {
    GameNotification::Show(NotificationMode::error, "Google Link", kNoGoogleSignIn);
    return;
  }
  if (RefusedWhileBusy("the Google link")) return;
  StartSequence(UserAuthenticationWithGoogleAsync(true));
}

engine::Sequence UserService::UserAuthenticateWithGooglePlayAsync(bool link) {
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    CurrentPanel(UserPanels::Failed);
    co_return;
  }
  if (link)
    ShowLoading("authenticate googleplay", "authenticate with googleplay");
  else
    ShowLoading("authenticate", "authenticate with googleplay");
  BrowserSignIn result;
  const int mine = ++browserSignIns_;
  co_await RunBrowserSignIn(AccountServer::settings().playGames, Browser(), false, &result);
  if (mine != browserSignIns_) co_return;
  if (result.status != BrowserSignInStatus::Completed) {
    if (link)
      GameNotification::Show(
          NotificationMode::error, "authenticate with googlePlay",
          result.status == BrowserSignInStatus::Cancelled ? "canceled" : result.errorMessage);
    else
      GameNotification::Show(NotificationMode::error, "authenticate With googlePlay",
                             "error get googleplay authcode");
    HideLoading();
    co_return;
  }
  GooglePlayAuthCode = result.code;
  playGamesVerifier_ = result.verifier;
  playGamesRedirectUri_ = result.redirectUri;
  if (link)
    co_await LinkWithGooglePlayGamesAsync(GooglePlayAuthCode);
  else
    co_await SignInWithGooglePlayGamesAsync(GooglePlayAuthCode);
}

engine::Sequence UserService::SignInWithGooglePlayGamesAsync(std::string authCode) {
  ShowLoading("signin", "signIn With googleplay");
  auto signedIn = co_await AccountServer::Client()->SignInWithPlayGames(
      std::move(authCode), playGamesVerifier_, playGamesRedirectUri_);
  if (!Succeeded(signedIn)) {
    GameNotification::Show(NotificationMode::error, "signIn With CredentialAsync googlePlay",
                           FailureMessage(signedIn));
    HideLoading();
    co_return;
  }
  if (showMassageSync) Notify("user signed with GooglePlay successfully");
  UserLinkedGooglePlay = true;
  DeviceStore::WriteBool("UserLinkedGooglePlay", true);
  CurrentPanel(UserPanels::Profile);
}

engine::Sequence UserService::LinkWithGooglePlayGamesAsync(std::string authCode) {
  ShowLoading("link", "link With googleplay");
  auto linked = co_await AccountServer::Client()->LinkPlayGames(
      std::move(authCode), playGamesVerifier_, playGamesRedirectUri_);
  if (Succeeded(linked)) {
    Notify("link with googleplay successfully !");
    UserLinkedGooglePlay = true;
    DeviceStore::WriteBool("UserLinkedGooglePlay", true);
    CurrentPanel(UserPanels::Profile);
    co_return;
  }
  GameNotification::Show(
      NotificationMode::error, "link With googleplay",
      AlreadyLinked(linked) ? "this user is already linked" : FailureMessage(linked));
  HideLoading();
}

engine::Sequence UserService::UserAuthenticationWithGoogleAsync(bool link) {
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    CurrentPanel(UserPanels::Failed);
    co_return;
  }
  ShowLoading("authenticate", "authenticate with google");
  if (!GoogleConfigurationed) {
    GoogleConfiguration = AccountServer::settings().google;
    GoogleConfigurationed = true;
  }
  BrowserSignIn result;
  const int mine = ++browserSignIns_;
  co_await RunBrowserSignIn(GoogleConfiguration, Browser(), true, &result);
  if (mine != browserSignIns_) co_return;
  if (link)
    co_await OnLinkFinished(std::move(result));
  else
    co_await OnAuthenticationFinished(std::move(result));
}

engine::Sequence UserService::OnAuthenticationFinished(BrowserSignIn result) {
  ShowLoading("Aauthentication", "authentication with Google");
  if (ReportUnfinishedSignIn(result, "Authentication Error", "Google Signin",
                             "Google Signin Canceled")) {
    HideLoading();
    co_return;
  }
  co_await SignInWithGoogleAsync(std::move(result.idToken));
}

engine::Sequence UserService::OnLinkFinished(BrowserSignIn result) {
  ShowLoading("link", "link With google");
  if (ReportUnfinishedSignIn(result, "Google Link", "Google Link", "Google Link Canceled")) {
    HideLoading();
    co_return;
  }
  co_await LinkWithGoogleAsync(std::move(result.idToken));
}

engine::Sequence UserService::SignInWithGoogleAsync(std::string idToken) {
  auto signedIn = co_await AccountServer::Client()->SignInWithGoogle(std::move(idToken));
  if (!Succeeded(signedIn)) {
    GameNotification::Show(NotificationMode::error, "Signin WithCredentialAsync Google",
                           FailureMessage(signedIn));
    HideLoading();
    co_return;
  }
  if (showMassageSync) Notify("SignIn Google Completed !");
  UserLinkedGoogle = true;
  DeviceStore::WriteBool("UserLinkedGoogle", true);
  CurrentPanel(UserPanels::Profile);
}

engine::Sequence UserService::LinkWithGoogleAsync(std::string idToken) {
  auto linked = co_await AccountServer::Client()->LinkGoogle(std::move(idToken));
  if (Succeeded(linked)) {
    Notify("Link With Google Completed !");
    UserLinkedGoogle = true;
    DeviceStore::WriteBool("UserLinkedGoogle", true);
    CurrentPanel(UserPanels::Profile);
    co_return;
  }
  if (AlreadyLinked(linked))
    GameNotification::Show(NotificationMode::error, "This user is already linked",
                           FailureMessage(linked));
  else
    GameNotification::Show(NotificationMode::error, "LinkWithCredentialAsync",
                           FailureMessage(linked));
  HideLoading();
}

}  // namespace gravelon
