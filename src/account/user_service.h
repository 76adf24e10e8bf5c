#pragma once
// The player's account in the main menu: signs the player in with the accounts server
// (anonymously, with Google or with Google Play Games), links identities, shows the three
// account panels (sign-in, profile, failed), and signs out. Every server call is awaited
// in a timed sequence of this component and resumes on the main thread; the sequences
// end with it. One instance lives in the garage scene, reachable through `manage`.
#include <functional>
#include <string>
#include <vector>

#include "account/account_client.h"
#include "core/dialog_actions.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/sequence.h"
#include "engine/session_resets.h"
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
    engine::GameObject* panel = nullptr;
  };
  struct ProfileWidgets {
    engine::GameObject* panel = nullptr;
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
    engine::GameObject* panel = nullptr;
  };
  struct Panels {
    SignInPanel signin;
    ProfileWidgets profile;
    FailedPanel failed;
  } panels;
  std::vector<engine::GameObject*> PanelsList;

  bool UserAuthenticated = false;
  bool UserLinkedGooglePlay = false;
  std::string GooglePlayAuthCode;
  bool UserLinkedGoogle = false;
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

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CurrentPanel(UserPanels current);
  void CheckCachedUserAsync();
  void SignInWithAnonymously();
  void SignOutConfirm();
  virtual void SignOut();
  // Signs out of the accounts server keeping the device credential (leaving the menu).
  virtual void SignOutOfService();
  void UpdateProfile();
  void CheckProfileIdentities();
  void GetProfileUserID();
  void ShowSync();
  void InitializeFilePrefs();

  // Uploads the profile when it is cloud-backed and the device is online.
  virtual void SaveGameData() {}
  virtual void UpdateProfileDisplayname(const std::string& name);
  void GetProfileDisplayname();

  // The timed sequences, public so that tests and callers may await them.
  engine::Sequence SignInCachedUserAsync();
  engine::Sequence SignInWithAnonymouslyAsync();
  engine::Sequence UserSignOut();
  engine::Sequence RestartScene();
  engine::Sequence GetProfileDisplaynameAsync();
  engine::Sequence UpdateProfileDisplaynameAsync(std::string name);

 private:
  void ShowLoading(const std::string& title, const std::string& message);
  void HideLoading();
  void ShowName(const std::string& name);

  AccountDialogActions dialogActions_;
};

}  // namespace gravelon
