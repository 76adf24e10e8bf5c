#pragma once
// The player's account in the main menu: signs the player in with the accounts server
// (anonymously, with Google or with Google Play Games), links identities, shows the three
// account panels (sign-in, profile, failed), and signs out. Every server call is awaited
// in a timed sequence of this component and resumes on the main thread; the sequences
// end with it. One instance lives in the garage scene, reachable through `manage`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/account_client.h"
#include "account/account_dialog.h"
#include "account/browser_sign_in.h"
#include "core/dialog_actions.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/sequence.h"
#include "engine/session_resets.h"
#include "engine/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gravelon {

enum class UserPanels { SignIn = 1, Profile = 2, Failed = 3 };

class UserService : public engine::Component {
 public:
  static inline UserService* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("UserService::manage", [] { manage = nullptr; });

  struct SignInPanel {
    engine::Entity* panel = nullptr;
  };
  struct ProfileWidgets {
    engine::Entity* panel = nullptr;
    engine::Text* displayName = nullptr;
    engine::Text* userId = nullptr;
    engine::Image* userPhoto = nullptr;
    engine::Button* linkGooglePlay = nullptr;
    engine::Button* linkGoogle = nullptr;
    engine::Toggle* showSync = nullptr;
    engine::Text* coins = nullptr;   // "$ " + the balance, written by the garage
    engine::Text* events = nullptr;  // events completed, written by the garage
  };
  struct FailedPanel {
    engine::Entity* panel = nullptr;
  };
  struct Panels {
    SignInPanel signin;
    ProfileWidgets profile;
    FailedPanel failed;
  } panels;
  std::vector<engine::Entity*> PanelsList;

  // The account's dialogs (AccountDialog on the root), built by the scene; opened on top
  // of the scene's other dialogs. Null: that dialog is not offered.
  struct DialogTemplates {
    const engine::Template* pathEntry = nullptr;  // the photo's path, typed in
    const engine::Template* choice = nullptr;     // two buttons: the cloud copy or this device's
  } dialogTemplates;

  bool UserAuthenticated = false;
  bool UserLinkedGooglePlay = false;
  std::string GooglePlayAuthCode;
  bool UserLinkedGoogle = false;
  bool GoogleConfigurationed = false;
  OAuthClientSettings GoogleConfiguration;
  bool CloudDataLoaded = false;
  std::string UserPlayerId;
  std::string imagePath;
  bool UserImageExist = false;
  bool UserFileExist = false;
  bool UserSigned = false;
  bool showMassageSync = true;
  std::string UserplayerName;

  // Raised on the main thread with the new name each time the shown display name
  // changes; the online lobby subscribes from above.
  static inline engine::Event<const std::string&> displayNameChanged;
  static inline const bool displayNameChangedReset_ = engine::SessionResets::Add(
      "UserService::displayNameChanged", [] { displayNameChanged.RemoveAllListeners(); });

  void OnCreated() override;
  void OnDestroyed() override;

  void CurrentPanel(UserPanels current);
  void CheckCachedUserAsync();
  void SignInWithAnonymously();
  // Google and Google Play Games: sign-in and linking need this installation's OAuth
  // clients; without them the buttons say so and anonymous sign-in still works.
  void UserAuthenticateWithGooglePlay();
  void UserLinkWithGooglePlay();
  void UserAuthenticationWithGoogle();
  void UserLinkWithGoogle();
  void SignOutConfirm();
  virtual void SignOut();
  // Signs out of the accounts server keeping the device credential (leaving the menu).
  virtual void SignOutOfService();
  void UpdateProfile();
  void CheckProfileIdentities();
  void GetProfileUserID();
  void ShowSync();
  void InitializeFilePrefs();

  // A save point: uploads the profile when it is cloud-backed and the device is online.
  // One upload at a time; a save point during one is followed by exactly one more.
  virtual void SaveGameData();
  // The first load of the signed-in player's cloud profile (nothing once it is loaded).
  void LoadGameData();
  // After an upload refused because another device saved meanwhile: the player's choice.
  void TakeCloudProfile();       // download the cloud copy and restart with it
  void KeepThisDeviceProfile();  // upload this device's copy over it
  bool cloudConflict() const { return cloudConflict_; }
  // The cloud-backed "game.bin" was missing when the menu opened (deleted, or a failed
  // write): uploads wait until the player restores the cloud copy (TakeCloudProfile) or
  // confirms starting over (KeepThisDeviceProfile), so an empty profile never replaces it.
  bool profileMissing() const { return profileMissing_; }

  // The picture: a file under this size (bytes) is uploaded, one of it or more refused.
  static constexpr std::uintmax_t kMaxPhotoBytes = 1'572'864;
  // Opens the gallery picker: the system's chooser, else the path entry dialog (which
  // the script's `pick-file` answers as well).
  void PickImageFromGallery();
  void UploadUserImage();
  // The picture last shown (null: the template picture); photoChanged tells the garage's
  // player info when it changes.
  std::shared_ptr<engine::Texture2D> photo;
  static inline engine::Event<const std::shared_ptr<engine::Texture2D>&> photoChanged;
  static inline const bool photoChangedReset_ = engine::SessionResets::Add(
      "UserService::photoChanged", [] { photoChanged.RemoveAllListeners(); });

  void ChangeDisplayName();
  virtual void UpdateProfileDisplayname(const std::string& name);
  void GetProfileDisplayname();

  // The timed sequences, public so that tests and callers may await them.
  engine::Sequence SignInCachedUserAsync();
  engine::Sequence SignInWithAnonymouslyAsync();
  // Google and Google Play Games through the browser (browser_sign_in.h).
  engine::Sequence UserAuthenticateWithGooglePlayAsync(bool link);
  engine::Sequence SignInWithGooglePlayGamesAsync(std::string authCode);
  engine::Sequence LinkWithGooglePlayGamesAsync(std::string authCode);
  engine::Sequence UserAuthenticationWithGoogleAsync(bool link);
  engine::Sequence OnAuthenticationFinished(BrowserSignIn result);
  engine::Sequence OnLinkFinished(BrowserSignIn result);
  engine::Sequence SignInWithGoogleAsync(std::string idToken);
  engine::Sequence LinkWithGoogleAsync(std::string idToken);
  engine::Sequence UserSignOut();
  engine::Sequence RestartScene();
  engine::Sequence GetProfileDisplaynameAsync();
  engine::Sequence UpdateProfileDisplaynameAsync(std::string name);
  engine::Sequence UploadUserImageAsync();
  engine::Sequence GetUserImage();
  engine::Sequence UpdateProfilePhoto();
  engine::Sequence SaveGameDataAsync();
  engine::Sequence UploadGameData(std::optional<std::int64_t> replacesVersion);
  engine::Sequence LoadGameDataAsync();
  engine::Sequence DownloadGameData();

 private:
  void ShowLoading(const std::string& title, const std::string& message);
  void HideLoading();
  void ShowName(const std::string& name);
  // An account action refused while a load or a profile switch is under way.
  bool RefusedWhileBusy(const char* action);
  bool ProfileBelongsToPlayer() const;
  bool ProfileChangedSinceUpload();
  // The cloud version "game.bin" was last loaded or saved as; none before the first save.
  static std::optional<std::int64_t> KnownCloudVersion();
  AccountDialog* OpenDialog(const engine::Template* templ);
  void OpenPathEntry();
  void ClosePathEntry();
  // The player's choice after a refused upload or with a missing profile: the two-button
  // dialog, which calls TakeCloudProfile or KeepThisDeviceProfile.
  void AskCloudChoice(const std::string& massage, const std::string& takeLabel,
                      const std::string& keepLabel);
  // The sign-out of a failed first load: the device store is emptied, the profiles kept.
  engine::Sequence SignOutKeepingProfiles();

  // The Play Games code's PKCE verifier and redirect URI, sent with it to the server.
  std::string playGamesVerifier_;
  std::string playGamesRedirectUri_;
  // Counts browser sign-ins started: one that a newer one replaced (the player gave up
  // in the browser and pressed again) ends without a word.
  int browserSignIns_ = 0;

  bool busy_ = false;  // a first load or a profile switch is in flight
  bool uploading_ = false;
  bool uploadDirty_ = false;
  bool lastUploadOk_ = false;
  bool cloudConflict_ = false;
  bool profileMissing_ = false;
  bool signOutWithoutUpload_ = false;  // the player chose to sign out after a failed upload

  AccountDialogActions dialogActions_;
  AccountDialog* pathEntry_ = nullptr;  // the open path entry dialog, while pathEntryAlive_
  engine::LifetimeWatch pathEntryAlive_;
  engine::LifetimeWatch cloudChoiceAlive_;  // the open choice dialog: save points add none
};

}  // namespace gravelon
