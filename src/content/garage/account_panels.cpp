/*
 * Creates the account service on its own root object and hands it pointers to three alternative
 * panels under the profile root, plus the templates for its dialogs. Button presses travel back to
 * the service through its static pointer, which is looked up at the moment of the press. The photo
 * event takes a separate route and updates an optional image elsewhere in the garage. The panels
 * are left hidden, so which one appears is decided through the service's panel record after
 * building.
 */
#include "content/garage/account_panels.h"

#include "content/ui_builder.h"

namespace content::garage {

using gravelon::UserService;

namespace {

// The account's dialogs look like the scene's others: a dimmed backdrop that catches
// clicks, a window with the title, the message, the path field, and two buttons.
void BuildAccountDialog(engine::Entity& root, bool withPath) {
  root.Add<engine::RectTransform>().Stretch();
  root.Add<engine::Image>().color = {0, 0, 0, 0.55f};
  auto& dialog = root.Add<gravelon::AccountDialog>();
  auto& window = ui::Panel(root, "Window", {{0.5f, 0.5f}, {0, 0}, {640, 340}}).entity();
  dialog.title = &ui::Label(window, "Title", "", {{0.5f, 1}, {0, -45}, {600, 50}}, 34);
  dialog.massage = &ui::Label(window, "Message", "", {{0.5f, 0.5f}, {0, 40}, {580, 80}}, 24);
  dialog.title->bestFit = true;
  dialog.massage->bestFit = true;
  // The choice dialog is built without a path field, and `dialog.input` is then not assigned here.
  if (withPath)
    dialog.input = &ui::InputField(window, "Path", {{0.5f, 0.5f}, {0, -30}, {580, 50}},
                                   "/home/me/Pictures/me.png");
  dialog.confirm = &ui::Button(window, "Confirm", "", {{0.5f, 0}, {-150, 55}, {270, 64}});
  dialog.confirm->entity().Get<engine::Image>()->color = ui::kAccent;
  dialog.other = &ui::Button(window, "Other", "", {{0.5f, 0}, {150, 55}, {270, 64}});
}

// The templates are function statics, built on the first call and kept until the program ends, so
// the pointers in the returned record stay valid when a scene goes away.
const UserService::DialogTemplates& AccountDialogTemplates() {
  static const engine::Template pathEntry(
      "PathEntryDialog", [](engine::Entity& root) { BuildAccountDialog(root, true); });
  static const engine::Template choice(
      "CloudChoiceDialog", [](engine::Entity& root) { BuildAccountDialog(root, false); });
  static const UserService::DialogTemplates templates{.pathEntry = &pathEntry, .choice = &choice};
  return templates;
}

// The service by its static: the buttons outlive nothing but the scene they share.
template <class F>
std::function<void()> OnService(F call) {
  // The lambda captures the call but not the service, so a press while `manage` is null does
  // nothing, and a press after the service was replaced reaches the new one.
  return [call] {
    if (UserService::manage) call(*UserService::manage);
  };
}
}  // namespace

UserService& BuildAccountPanels(engine::Scene& scene, engine::Entity& profileRoot,
                                engine::Image* playerInfoPhoto) {
  auto& service = scene.CreateRoot("UserService").Add<UserService>();
  auto& p = service.panels;
  service.dialogTemplates = AccountDialogTemplates();
  if (playerInfoPhoto)
    UserService::photoChanged.AddListener(
        service, [playerInfoPhoto](const std::shared_ptr<engine::Texture2D>& photo) {
          // The lambda holds a plain pointer and does not own the image, which therefore has to
          // exist whenever a photo is announced.
          playerInfoPhoto->sprite = photo;
        });

  // Sign-in, account and failed use the same anchor and offset and so cover the same spot, which
  // works as long as one of them is active at a time.
  auto& signin = ui::Panel(profileRoot, "SignIn", {{1, 0.5f}, {-200, 0}, {360, 320}}).entity();
  ui::Label(signin, "Title", "SIGN IN", {{0.5f, 1}, {0, -36}, {320, 44}}, 30);
  ui::Button(signin, "Anonymous", "PLAY AS GUEST", {{0.5f, 1}, {0, -110}, {300, 56}},
             OnService([](UserService& s) { s.SignInWithAnonymously(); }));
  ui::Button(signin, "Google", "GOOGLE", {{0.5f, 1}, {0, -180}, {300, 56}},
             OnService([](UserService& s) { s.UserAuthenticationWithGoogle(); }));
  ui::Button(signin, "GooglePlay", "GOOGLE PLAY GAMES", {{0.5f, 1}, {0, -250}, {300, 56}},
             OnService([](UserService& s) { s.UserAuthenticateWithGooglePlay(); }));
  p.signin.panel = &signin;

  auto& account = ui::Panel(profileRoot, "Account", {{1, 0.5f}, {-200, 0}, {360, 520}}).entity();
  p.profile.panel = &account;
  p.profile.userPhoto =
      &ui::Panel(account, "UserPhoto", {{0.5f, 1}, {0, -70}, {100, 100}}, ui::kButton);
  p.profile.displayName =
      &ui::Label(account, "DisplayName", "", {{0.5f, 1}, {0, -140}, {320, 36}}, 28);
  p.profile.userId = &ui::Label(account, "UserId", "", {{0.5f, 1}, {0, -175}, {340, 28}}, 16);
  p.profile.coins = &ui::Label(account, "Coins", "$ 0", {{0.5f, 1}, {-80, -210}, {150, 30}}, 22);
  p.profile.events = &ui::Label(account, "Events", "0", {{0.5f, 1}, {80, -210}, {150, 30}}, 22);
  ui::Button(account, "ChangeName", "CHANGE NAME", {{0.5f, 1}, {-85, -260}, {160, 48}},
             OnService([](UserService& s) { s.ChangeDisplayName(); }));
  ui::Button(account, "PickPhoto", "PHOTO", {{0.5f, 1}, {85, -260}, {160, 48}},
             OnService([](UserService& s) { s.PickImageFromGallery(); }));
  // The two link buttons are kept in the record so that code outside this function can reach them;
  // the neighbouring buttons need nothing beyond their handler.
  p.profile.linkGoogle =
      &ui::Button(account, "LinkGoogle", "LINK GOOGLE", {{0.5f, 1}, {-85, -320}, {160, 48}},
                  OnService([](UserService& s) { s.UserLinkWithGoogle(); }));
  p.profile.linkGooglePlay =
      &ui::Button(account, "LinkGooglePlay", "LINK PLAY GAMES", {{0.5f, 1}, {85, -320}, {160, 48}},
                  OnService([](UserService& s) { s.UserLinkWithGooglePlay(); }));
  p.profile.showSync =
      &ui::Toggle(account, "ShowSync", "SYNC MESSAGES", {{0.5f, 1}, {0, -380}, {300, 40}});
  // `OnService` yields a handler without parameters, while a toggle reports a bool, so the null
  // test is written out here. The new state is not passed on to `ShowSync`.
  p.profile.showSync->onValueChanged.AddListener([](bool) {
    if (UserService::manage) UserService::manage->ShowSync();
  });
  ui::Button(account, "SignOut", "SIGN OUT", {{0.5f, 1}, {0, -450}, {300, 56}},
             OnService([](UserService& s) { s.SignOutConfirm(); }));

  auto& failed = ui::Panel(profileRoot, "Failed", {{1, 0.5f}, {-200, 0}, {360, 240}}).entity();
  ui::Label(failed, "Message", "NO CONNECTION", {{0.5f, 1}, {0, -50}, {320, 44}}, 28);
  ui::Button(failed, "Retry", "RETRY", {{0.5f, 1}, {0, -150}, {300, 56}},
             OnService([](UserService& s) { s.CheckCachedUserAsync(); }));
  p.failed.panel = &failed;

  for (auto* panel : {&signin, &account, &failed}) panel->SetActive(false);
  return service;
}

}  // namespace content::garage
