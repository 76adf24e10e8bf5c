// The display name and the profile picture.
#include <stb_image_write.h>
#include "account/account_test_support.h"
#include "core/atomic_file.h"

#include "engine/ui/selectable.h"
#include "garage/main_menu.h"
#include "platform/gallery/gallery_picker.h"
#include "platform/painting/png_codec.h"

namespace gravelon::account_test {
namespace {

// Shared steps for the tests below: a signed-in device, a file to pick, and a look at what the
// server holds. Pictures are judged from both sides, the size stored in the cloud and the sprite
// the service shows.
class ProfileTest : public AccountGameTest {
 protected:
  // Waits for the panel first and then for the default name, so that a rename in a test starts
  // from a settled name instead of racing the first load. The checks are EXPECT because gtest's
  // ASSERT macros need a function returning void.
  UserService& SignedIn() {
    StartDevice("a");
    auto& service = SignInAndLoad(AddUserService());
    EXPECT_TRUE(RunUntil([&] { return service.panels.profile.panel->active(); }));
    EXPECT_TRUE(RunUntil([&] { return service.UserplayerName == "Player"; }));
    return service;
  }
  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = device_ / name;
    EXPECT_TRUE(WriteFileAtomically(path, bytes, nullptr));
    return path;
  }
  // Asks the server itself, not the game's own state. The result is the size in bytes of the file
  // keyed "image", or -1 both when there is none and when the listing fails.
  std::int64_t CloudImageSize() {
    auto me = AccountServer::Client();
    auto list = Await(me->ListFiles());
    // Two levels can fail: the outer result covers the awaited call, the inner one the server's
    // reply. The list may be read once both are ok.
    if (!list.ok() || !list.value().ok()) return -1;
    for (const auto& f : *list.value().value)
      if (f.key == "image") return f.size;
    return -1;
  }
};

TEST_F(ProfileTest, TheNameDialogAcceptsFourToTenUnitsAndTheChangeIsAnnounced) {
  // The cases sit on both sides of each bound: 3 and 11 characters are refused, 4 and 10 accepted.
  auto& service = SignedIn();
  std::vector<std::string> announced;
  UserService::displayNameChanged.AddListener(
      service, [&](const std::string& name) { announced.push_back(name); });
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"abc", false}, {"abcd", true}, {"abcdefghij", true}, {"abcdefghijk", false}};
  for (const Case& c : cases) {
    service.ChangeDisplayName();
    // Dialogs of earlier cases may still be in the tree, so the last one found is taken as the one
    // just opened.
    auto dialogs = GameNotification::manage->entity().FindAllInChildren<NotificationUI>();
    ASSERT_FALSE(dialogs.empty());
    NotificationUI* dialog = dialogs.back();
    ASSERT_NE(dialog->input, nullptr);
    // The text is set directly and the accept handler called by hand, so the case does not depend
    // on simulated typing.
    dialog->input->SetTextWithoutNotify(c.name);
    dialog->AcceptInputUsername(dialog->input);
    if (c.accepted) {
      EXPECT_TRUE(RunUntil([&] { return service.UserplayerName == c.name; })) << c.name;
      EXPECT_EQ(announced.back(), c.name);
    } else {
      // The predicate is false throughout, so this just runs the game for the 0.2 limit. A rename
      // wrongly let through gets time to show before the name is compared.
      RunUntil([] { return false; }, 0.2f);
      EXPECT_NE(service.UserplayerName, c.name);
      EXPECT_EQ(LastDialog(), "Display name: display name must be more than 3 and less 10 words");
    }
  }
}

TEST_F(ProfileTest, APictureOneByteUnderTheLimitIsUploadedAndOneOfTheLimitRefused) {
  auto& service = SignedIn();
  // The limit itself is already too big: a file of exactly kMaxPhotoBytes is refused, one byte
  // less is uploaded.
  const fs::path big = WriteFile("big.png", std::string(UserService::kMaxPhotoBytes, 'x'));
  // An answer given before the pick is used by that pick. Without one the pick opens the path
  // entry dialog, as a later test shows.
  platform::gallery::GalleryPicker::Answer(big.string());
  service.PickImageFromGallery();
  RunUntil([] { return false; }, 0.3f);
  EXPECT_EQ(LastDialog(), "Image size: the image too big !");
  EXPECT_EQ(CloudImageSize(), -1);

  const fs::path under = WriteFile("under.png", std::string(UserService::kMaxPhotoBytes - 1, 'x'));
  platform::gallery::GalleryPicker::Answer(under.string());
  service.PickImageFromGallery();
  // The content is just the letter x, so the upload goes by size here, and the bad picture is
  // noticed when it comes back from the server.
  EXPECT_TRUE(RunUntil([&] { return CloudImageSize() == UserService::kMaxPhotoBytes - 1; }));
  // Not a decodable picture: the download says so and the template stays.
  EXPECT_TRUE(RunUntil([] { return LastDialog().starts_with("error UPLOADING: "); }));
  EXPECT_EQ(service.photo, nullptr);
}

TEST_F(ProfileTest, APictureIsShownAfterItsUploadAndACancelledPickerChangesNothing) {
  auto& service = SignedIn();
  // An empty optional stands for a picker closed without a choice.
  platform::gallery::GalleryPicker::Answer(std::nullopt);
  service.PickImageFromGallery();
  RunUntil([] { return false; }, 0.3f);
  EXPECT_TRUE(service.imagePath.empty());
  EXPECT_EQ(CloudImageSize(), -1);

  // Four bytes for each of 3 x 2 pixels, 24 in all. Width and height differ, so swapping them
  // would fail the size checks below.
  std::vector<std::uint8_t> rgba(4 * 3 * 2, 200);
  const auto png = platform::painting::EncodePng(3, 2, rgba);
  const fs::path file = WriteFile("me.png", std::string(png.begin(), png.end()));
  platform::gallery::GalleryPicker::Answer(file.string());
  service.PickImageFromGallery();
  // The photo arrives some frames after the pick. ASSERT stops the test here if it doesn't, as the
  // next lines dereference it.
  ASSERT_TRUE(RunUntil([&] { return service.photo != nullptr; }));
  EXPECT_EQ(service.photo->width(), 3);
  EXPECT_EQ(service.photo->height(), 2);
  EXPECT_TRUE(service.UserImageExist);
}

// Without a system chooser (headless, or no zenity) the path entry dialog asks for it;
// its own buttons or the script's `pick-file` answer it, and either closes it.
TEST_F(ProfileTest, WithoutAChooserThePathEntryDialogTakesThePhotosPath) {
  auto& service = SignedIn();
  std::vector<std::uint8_t> rgba(4 * 2 * 2, 50);
  const auto png = platform::painting::EncodePng(2, 2, rgba);
  const fs::path file = WriteFile("typed.png", std::string(png.begin(), png.end()));

  service.PickImageFromGallery();
  EXPECT_EQ(LastAccountDialogText(), "Photo: the path of a PNG or JPEG picture [OK | CANCEL]");
  // The dialog's `other` button is CANCEL and `confirm` is OK. Cancelling must also end the
  // picker's wait, or the next pick would find one still pending.
  ASSERT_TRUE(LastAccountDialog()->other->Press());  // cancelled
  RunUntil([] { return false; }, 0.2f);
  EXPECT_EQ(LastAccountDialog(), nullptr);
  EXPECT_FALSE(platform::gallery::GalleryPicker::waiting());
  EXPECT_TRUE(service.imagePath.empty());

  service.PickImageFromGallery();
  // Here the answer comes while the dialog is open, the reverse order of the tests above.
  platform::gallery::GalleryPicker::Answer(std::nullopt);  // the script's `pick-file cancel`
  RunUntil([] { return false; }, 0.2f);
  EXPECT_EQ(LastAccountDialog(), nullptr) << "the script's answer closed the dialog";
  EXPECT_TRUE(service.imagePath.empty());

  service.PickImageFromGallery();
  LastAccountDialog()->input->set_text(file.string());
  ASSERT_TRUE(LastAccountDialog()->confirm->Press());
  ASSERT_TRUE(RunUntil([&] { return service.photo != nullptr; }));
  // The path is kept exactly as typed.
  EXPECT_EQ(service.imagePath, file.string());
  EXPECT_EQ(service.photo->width(), 2);
  EXPECT_EQ(LastAccountDialog(), nullptr);
}

TEST_F(ProfileTest, AJpegPhotoIsShownInTheProfileAndInThePlayerInfo) {
  auto& service = SignedIn();
  std::vector<std::uint8_t> rgb(3 * 8 * 4, 90);
  std::string jpeg;
  // stb hands over the encoded bytes in pieces, so the callback appends to the string passed as
  // its context. The numbers are 8 wide, 4 high, 3 channels and quality 90; JPEG is lossy, so
  // sizes are compared and not pixels.
  stbi_write_jpg_to_func(
      [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
      },
      &jpeg, 8, 4, 3, rgb.data(), 90);
  platform::gallery::GalleryPicker::Answer(WriteFile("me.jpg", jpeg).string());
  service.PickImageFromGallery();
  ASSERT_TRUE(RunUntil([&] { return service.photo != nullptr; }));
  EXPECT_EQ(service.photo->width(), 8);
  EXPECT_EQ(service.photo->height(), 4);
  // Both places must point to the very same sprite, not to equal copies.
  EXPECT_EQ(service.panels.profile.userPhoto->sprite, service.photo);
  ASSERT_NE(MainMenu::manage, nullptr);
  EXPECT_EQ(MainMenu::manage->panels.profile.playerInfo.UserImage->sprite, service.photo);
}

}  // namespace
}  // namespace gravelon::account_test
