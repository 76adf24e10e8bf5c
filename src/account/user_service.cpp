// UserService: its life in the menu, the panels, the cached and anonymous sign-in and
// the sign-out.
#include "account/user_service.h"

#include <filesystem>

#include "account/account_server.h"
#include "core/device_store.h"
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace gravelon {
namespace {

// "type: message" for a call that failed: the server's code, or how the task ended.
template <class T>
std::string FailureText(const engine::TaskResult<ApiReply<T>>& result) {
  // A task that failed holds no reply to look into, so its own error is used. A reply error
  // without a code reads "error: message".
  if (!result.ok()) return std::string("timeout: ") + result.error();
  const ApiError& e = result.value().error;
  return (e.code.empty() ? std::string("error") : e.code) + ": " + e.message;
}

// The same two sources as FailureText, without the prefix.
template <class T>
std::string FailureMessage(const engine::TaskResult<ApiReply<T>>& result) {
  return result.ok() ? result.value().error.message : result.error();
}

// Both the task and the reply inside it must be good. The sequences below dereference the reply's
// value only after this has returned true.
template <class T>
bool Succeeded(const engine::TaskResult<ApiReply<T>>& result) {
  return result.ok() && result.value().ok();
}

}  // namespace

// The stored flags are read first because later steps depend on them: CloudDataLoaded picks the
// profile file and decides whether a missing one matters.
void UserService::OnCreated() {
  manage = this;
  PanelsList = {panels.signin.panel, panels.profile.panel, panels.failed.panel};
  CloudDataLoaded = DeviceStore::ReadBool("CloudDataLoaded", false);
  UserPlayerId = DeviceStore::ReadString("UserPlayerId");
  UserAuthenticated = DeviceStore::ReadBool("UserAuthenticated", false);
  UserLinkedGooglePlay = DeviceStore::ReadBool("UserLinkedGooglePlay", false);
  UserLinkedGoogle = DeviceStore::ReadBool("UserLinkedGoogle", false);
  showMassageSync = DeviceStore::ReadBool("ShowSync", true);
  // Restoring the toggle must not count as a click, hence the setter that does not notify.
  if (panels.profile.showSync) panels.profile.showSync->SetIsOnWithoutNotify(showMassageSync);
  InitializeFilePrefs();
  // With an error code, exists() does not throw; a file that cannot be examined counts as missing.
  std::error_code ec;
  // Only a profile that has a cloud copy can be lost this way; an account without one
  // starts its "game.bin" empty.
  profileMissing_ = CloudDataLoaded && KnownCloudVersion() &&
                    !std::filesystem::exists(engine::App::dataFolder() / "game.bin", ec);
  // Both actions capture `this`, so the pointer published below must not outlive the service;
  // OnDestroyed withdraws it.
  dialogActions_ = {
      .signOut = [this] { SignOut(); },
      .updateDisplayName = [this](const std::string& n) { UpdateProfileDisplayname(n); }};
  DialogActions::account = &dialogActions_;
}

void UserService::OnDestroyed() {
  // The comparisons matter when another service was created before this one is destroyed: the
  // pointers then belong to the newer one and stay.
  if (manage == this) manage = nullptr;
  if (DialogActions::account == &dialogActions_) DialogActions::account = nullptr;
}

void UserService::InitializeFilePrefs() {
  // A store that is already open is kept, whatever CloudDataLoaded says by now. The sign-outs
  // close it, so that the next service chooses the file afresh.
  if (!ProfileStore::IsOpen()) ProfileStore::Open(ProfileStore::FileNameFor(CloudDataLoaded));
}

void UserService::ShowLoading(const std::string& title, const std::string& message) {
  if (GameLoading::manage) GameLoading::manage->ShowLoading(title, message);
}
void UserService::HideLoading() {
  if (GameLoading::manage) GameLoading::manage->HideLoading();
}

void UserService::CurrentPanel(UserPanels current) {
  // All panels go off before one goes on, so two are never left showing together.
  for (engine::Entity* panel : PanelsList)
    if (panel) panel->SetActive(false);
  switch (current) {
    case UserPanels::SignIn:
      if (panels.signin.panel) panels.signin.panel->SetActive(true);
      break;
    case UserPanels::Profile:
      if (panels.profile.panel) panels.profile.panel->SetActive(true);
      // Showing the profile panel is also what loads the game data and asks for the name, so each
      // call with Profile repeats that work.
      UpdateProfile();
      break;
    case UserPanels::Failed:
      if (panels.failed.panel) panels.failed.panel->SetActive(true);
      GameNotification::Show(NotificationMode::error, "error", "check your internet connection !");
      break;
  }
  // Callers that end by showing a panel need not hide the loading screen themselves.
  HideLoading();
}

// Run when the profile panel opens (and by the online lobby) rather than at the menu's
// first frame: a garage visit that never opens it starts no server and no request.
void UserService::CheckCachedUserAsync() {
  if (RefusedWhileBusy("the sign-in check")) return;
  // Usable() rather than a null check on Client(): with the embedded hook the client may be null
  // just because no server has been named yet.
  if (!AccountServer::Usable()) {
    GameNotification::Show(NotificationMode::error, "Initialize error",
                           "the accounts server is unavailable");
    return;
  }
  StartSequence(SignInCachedUserAsync());
}

engine::Sequence UserService::SignInCachedUserAsync() {
  ShowLoading("check user", "please wait...");
  // A task that failed counts as unreachable. A true answer also means the client has been made,
  // so the code below uses it without a null check.
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    CurrentPanel(UserPanels::Failed);
    co_return;
  }
  if (AccountServer::Client()->HasSession()) {
    CurrentPanel(UserPanels::Profile);
  } else if (UserAuthenticated || UserLinkedGooglePlay || UserLinkedGoogle) {
    // A device that signed in before signs in again: the server gives it the same player.
    co_await SignInWithAnonymouslyAsync();
  } else {
    // Neither a session nor a stored flag shows an earlier sign-in, so the player chooses how to
    // sign in.
    CurrentPanel(UserPanels::SignIn);
  }
}

void UserService::SignInWithAnonymously() {
  if (RefusedWhileBusy("sign-in")) return;
  StartSequence(SignInWithAnonymouslyAsync());
}

// True means the caller must return. The action is dropped, not queued; both sign-outs below also
// set busy_.
bool UserService::RefusedWhileBusy(const char* action) {
  if (!busy_) return false;
  engine::log::Warning("{} refused: the cloud profile is being loaded", action);
  return true;
}

engine::Sequence UserService::SignInWithAnonymouslyAsync() {
  // Checked here as well, because the sign-in can be started directly and not only through the
  // cached check.
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    CurrentPanel(UserPanels::Failed);
    co_return;
  }
  ShowLoading("anonymously", "signin with anonymously");
  auto result = co_await AccountServer::Client()->SignInAnonymously();
  if (!Succeeded(result)) {
    GameNotification::Show(NotificationMode::error, "SignIn With Anonymously", FailureText(result));
    HideLoading();
    co_return;
  }
  if (showMassageSync && GameNotification::manage)
    GameNotification::manage->ShowNotification("signin Anonymously Async is completed !");
  UserAuthenticated = true;
  // Stored so that a later check without a session signs in by itself instead of showing the
  // sign-in panel.
  DeviceStore::WriteBool("UserAuthenticated", true);
  CurrentPanel(UserPanels::Profile);
}

// The name is requested by a sequence and arrives later, while the player id is taken from the
// client at once. Link buttons and the picture are refreshed only when the cloud data has been
// loaded.
void UserService::UpdateProfile() {
  LoadGameData();
  GetProfileDisplayname();
  GetProfileUserID();
  UserSigned = true;
  if (CloudDataLoaded) {
    CheckProfileIdentities();
    StartSequence(GetUserImage());
  }
}

void UserService::CheckProfileIdentities() {
  // A provider that is already linked cannot be linked again: its button is disabled.
  if (panels.profile.linkGooglePlay)
    panels.profile.linkGooglePlay->interactable = !UserLinkedGooglePlay;
  if (panels.profile.linkGoogle) panels.profile.linkGoogle->interactable = !UserLinkedGoogle;
}

void UserService::GetProfileUserID() {
  AccountClient* client = AccountServer::Client();
  if (!client) return;
  UserPlayerId = client->PlayerId();
  if (panels.profile.userId) panels.profile.userId->text = UserPlayerId;
  DeviceStore::WriteString("UserPlayerId", UserPlayerId);
}

void UserService::ShowSync() {
  if (!panels.profile.showSync) return;
  showMassageSync = panels.profile.showSync->isOn();
  DeviceStore::WriteBool("ShowSync", showMassageSync);
}

// Only asks; the sign-out itself is offered to dialogs through dialogActions_.
void UserService::SignOutConfirm() {
  GameNotification::Show(NotificationMode::exit, "signout", "do you want sign out ?");
}

void UserService::SignOut() {
  if (RefusedWhileBusy("sign-out")) return;
  StartSequence(UserSignOut());
}

engine::Sequence UserService::UserSignOut() {
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    CurrentPanel(UserPanels::Failed);
    co_return;
  }
  // Checked again because another sequence may have set busy_ during the wait above. Nothing is
  // awaited between this test and the assignment, so no other main-thread sequence can slip in
  // between.
  if (busy_) co_return;
  busy_ = true;
  ShowLoading("SignOut", "clear game data...");
  // The cloud profile is deleted below: what changed since the last upload goes up first.
  if (CloudDataLoaded && ProfileBelongsToPlayer() && !signOutWithoutUpload_ &&
      ProfileChangedSinceUpload()) {
    co_await UploadGameData(KnownCloudVersion());
    // A failed upload stops the sign-out before anything is deleted. The flag set here makes a
    // second, confirmed attempt skip the upload: the first try fails and asks, the next goes
    // straight on to the deletion.
    if (!lastUploadOk_) {
      busy_ = false;
      HideLoading();
      signOutWithoutUpload_ = true;
      GameNotification::Show(NotificationMode::exit, "signout",
                             "the profile could not be saved to the cloud: sign out anyway ?");
      co_return;
    }
  }
  // The session is revoked; the device credential stays, so this device signs in again
  // as the same player.
  auto revoked = co_await AccountServer::Client()->SignOut();
  // A failed revocation is only logged; the local data is removed all the same.
  if (!Succeeded(revoked))
    engine::log::Warning("the session was not revoked: {}", FailureMessage(revoked));
  // With the flags gone, the next service reads the defaults and does not sign in by itself. busy_
  // stays set through the waits below, so the guarded actions are refused until the scene is
  // reloaded.
  DeviceStore::RemoveAll();
  ProfileStore::RemoveAll();
  ProfileStore::Close();
  co_await engine::WaitSeconds(1);
  co_await RestartScene();
}

// Unlike UserSignOut, this neither uploads nor deletes a profile, and it does not test busy_
// before setting it.
engine::Sequence UserService::SignOutKeepingProfiles() {
  busy_ = true;
  auto revoked = co_await AccountServer::Client()->SignOut();
  if (!Succeeded(revoked))
    engine::log::Warning("the session was not revoked: {}", FailureMessage(revoked));
  // Emptied as the sign-out does, so the next start does not retry in a loop, but
  // "user.bin" (the device profile) and "game.bin" stay.
  ProfileStore::FlushNow();
  // Closed after the flush, so that the kept file holds the latest values.
  ProfileStore::Close();
  DeviceStore::RemoveAll();
  co_await engine::WaitSeconds(1);
  co_await RestartScene();
}

engine::Sequence UserService::RestartScene() {
  // Adds to the second each sign-out has already waited, so the loading screen stays for about two
  // seconds.
  co_await engine::WaitSeconds(1);
  HideLoading();
  engine::Scenes::Load(0);
}

void UserService::SignOutOfService() {
  // Leaving the menu ends nothing on the server: the session is kept for the next visit.
}

// Each name change goes through here, which keeps the field, the label and the listeners in step.
void UserService::ShowName(const std::string& name) {
  UserplayerName = name;
  if (panels.profile.displayName) panels.profile.displayName->text = name;
  displayNameChanged.Invoke(name);
}

void UserService::ChangeDisplayName() {
  GameNotification::Show(NotificationMode::inputText, "Name", "Change name ?");
}

void UserService::GetProfileDisplayname() { StartSequence(GetProfileDisplaynameAsync()); }

engine::Sequence UserService::GetProfileDisplaynameAsync() {
  auto me = co_await AccountServer::Client()->Me();
  if (!Succeeded(me)) {
    engine::log::Warning("the display name could not be read: {}", FailureMessage(me));
    co_return;
  }
  // A player without a name gets "Player", stored on the server and not just shown; the update
  // then calls ShowName itself.
  if (me.value().value->displayName.empty()) {
    co_await UpdateProfileDisplaynameAsync("Player");
    co_return;
  }
  ShowName(me.value().value->displayName);
}

void UserService::UpdateProfileDisplayname(const std::string& name) {
  StartSequence(UpdateProfileDisplaynameAsync(name));
}

// The name is taken by value because the caller's string may be gone before the sequence has
// finished with it.
engine::Sequence UserService::UpdateProfileDisplaynameAsync(std::string name) {
  ShowLoading("Update", "Update Display name");
  auto stored = co_await AccountServer::Client()->UpdateDisplayName(std::move(name));
  // On failure ShowName is not reached, so the previous name stays on the panel.
  if (!Succeeded(stored)) {
    GameNotification::Show(NotificationMode::error, "UpdateUserProfileAsync",
                           FailureMessage(stored));
    HideLoading();
    co_return;
  }
  // Shows the name from the server's reply, not the one that was sent.
  ShowName(*stored.value().value);
  HideLoading();
}

}  // namespace gravelon
