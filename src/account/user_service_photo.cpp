// UserService: the profile picture, the player's cloud file "image".
#include <filesystem>

#include "account/account_server.h"
#include "account/user_service.h"
#include "core/atomic_file.h"
#include "core/game_notification.h"
#include "engine/log.h"
#include "platform/gallery/gallery_picker.h"
#include "platform/painting/photo_codec.h"

namespace gravelon {
namespace {

constexpr const char* kImageKey = "image";

template <class T>
std::string Message(const engine::TaskResult<ApiReply<T>>& r) {
  return r.ok() ? r.value().error.message : r.error();
}
template <class T>
bool Ok(const engine::TaskResult<ApiReply<T>>& r) {
  return r.ok() && r.value().ok();
}

}  // namespace

AccountDialog* UserService::OpenDialog(const engine::Template* templ) {
  if (!templ || !GameNotification::manage) return nullptr;
  auto& root = templ->Spawn(&GameNotification::manage->transform());
  return root.Get<AccountDialog>();
}

void UserService::OpenPathEntry() {
  ClosePathEntry();
  AccountDialog* dialog = OpenDialog(dialogTemplates.pathEntry);
  if (!dialog) return;
  using platform::gallery::GalleryPicker;
  dialog->Open(
      "Photo", "the path of a PNG or JPEG picture", "OK",
      [dialog] {
        const std::string path = dialog->input ? dialog->input->text() : std::string();
        GalleryPicker::Answer(path.empty() ? std::nullopt : std::optional<std::string>(path));
      },
      "CANCEL", [] { GalleryPicker::Answer(std::nullopt); });
  pathEntry_ = dialog;
  pathEntryAlive_ = engine::LifetimeWatch(*dialog);
}

void UserService::ClosePathEntry() {
  if (pathEntry_ && pathEntryAlive_.alive()) pathEntry_->Close();
  pathEntry_ = nullptr;
  pathEntryAlive_ = {};
}

void UserService::PickImageFromGallery() {
  platform::gallery::GalleryPicker::PickImage(
      "image/*", "", [this, alive = engine::LifetimeWatch(*this)](std::optional<std::string> path) {
        if (!alive.alive()) return;
        ClosePathEntry();   // answered by its own buttons, or by the script
        if (!path) return;  // cancelled: nothing changes
        imagePath = *path;
        std::error_code ec;
        const auto size = std::filesystem::file_size(imagePath, ec);
        if (!ec && size < kMaxPhotoBytes)
          UploadUserImage();
        else
          GameNotification::Show(NotificationMode::warning, "Image size", "the image too big !");
      });
  // No chooser took it and no answer was waiting: the player types the path.
  if (platform::gallery::GalleryPicker::waiting()) OpenPathEntry();
}

void UserService::UploadUserImage() { StartSequence(UploadUserImageAsync()); }

engine::Sequence UserService::UploadUserImageAsync() {
  ShowLoading("Update", "Update image");
  std::string why;
  auto bytes = ReadWholeFile(imagePath, &why);
  if (!bytes || bytes->size() >= kMaxPhotoBytes) {
    GameNotification::Show(NotificationMode::error, "ERROR UPLOADING Image",
                           bytes ? "the image too big !" : why);
    HideLoading();
    co_return;
  }
  auto saved =
      co_await AccountServer::Client()->SaveFile(kImageKey, std::move(*bytes), std::nullopt);
  if (!Ok(saved)) {
    GameNotification::Show(NotificationMode::error, "ERROR UPLOADING Image", Message(saved));
    HideLoading();
    co_return;
  }
  HideLoading();
  co_await UpdateProfilePhoto();
}

engine::Sequence UserService::GetUserImage() {
  co_await engine::WaitSeconds(1);
  co_await UpdateProfilePhoto();
}

engine::Sequence UserService::UpdateProfilePhoto() {
  auto files = co_await AccountServer::Client()->ListFiles();
  if (!Ok(files)) co_return;
  UserImageExist = false;
  for (const CloudFile& file : *files.value().value)
    if (file.key == kImageKey) UserImageExist = true;
  if (!UserImageExist) co_return;  // the template picture stays
  auto loaded = co_await AccountServer::Client()->LoadFile(kImageKey);
  if (!Ok(loaded)) {
    GameNotification::Show(NotificationMode::error, "error UPLOADING", Message(loaded));
    HideLoading();
    co_return;
  }
  const std::string& bytes = loaded.value().value->bytes;
  // The cloud's bytes are outside input: the decoder checks the header's size first.
  auto decoded = platform::painting::DecodePhoto(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!decoded.ok()) {
    GameNotification::Show(NotificationMode::error, "error UPLOADING", decoded.error);
    HideLoading();
    co_return;
  }
  auto texture = std::make_shared<engine::Texture2D>(1, 1, "UserPhoto");
  texture->Resize(decoded.width, decoded.height);
  texture->mutable_pixels() = std::move(decoded.pixels);
  photo = texture;
  if (panels.profile.userPhoto) panels.profile.userPhoto->sprite = texture;
  photoChanged.Invoke(texture);
  HideLoading();
}

}  // namespace gravelon
