// UserService: the cloud copy of the profile. The first load moves the device to the
// account's "game.bin"; every save point then uploads it whole, one upload at a time, each
// naming the cloud version it replaces. The device store records which player's profile
// "game.bin" holds, so that one player's file never reaches another's cloud.
#include <functional>

#include "account/account_server.h"
#include "account/user_service.h"
#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/game_notification.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/log.h"

namespace gravelon {
namespace {

constexpr const char* kCloudFileKey = "GameData";
constexpr const char* kCloudFileName = "game.bin";
// Device store keys of this file: the player whose profile "game.bin" holds, the cloud
// version it was last loaded or saved as, and a digest of the bytes last uploaded.
constexpr const char* kProfilePlayerKey = "CloudDataPlayerId";
constexpr const char* kProfileVersionKey = "CloudDataVersion";
constexpr const char* kUploadedDigestKey = "CloudDataUploaded";

std::string DigestOf(const std::string& bytes) {
  return std::to_string(bytes.size()) + "-" + std::to_string(std::hash<std::string>{}(bytes));
}

}  // namespace

std::optional<std::int64_t> UserService::KnownCloudVersion() {
  const std::string text = DeviceStore::ReadString(kProfileVersionKey);
  if (text.empty()) return std::nullopt;
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

void RememberCloudCopy(std::int64_t version, const std::string& bytes) {
  DeviceStore::WriteString(kProfileVersionKey, std::to_string(version));
  DeviceStore::WriteString(kUploadedDigestKey, DigestOf(bytes));
}

std::filesystem::path CloudProfilePath() { return engine::App::dataFolder() / kCloudFileName; }

// Another player's leftover "game.bin" is kept aside, never adopted.
void SetAsideLeftoverProfile(const std::string& player) {
  std::error_code ec;
  const auto path = CloudProfilePath();
  if (!std::filesystem::exists(path, ec)) return;
  const std::string owner = DeviceStore::ReadString(kProfilePlayerKey);
  if (owner == player) return;
  const auto aside = path.string() + ".player-" + (owner.empty() ? "unknown" : owner);
  std::filesystem::rename(path, aside, ec);
  engine::log::Warning("a profile of another player was kept aside as {}",
                       engine::log::Printable(aside, engine::log::kPrintablePathBytes));
}

template <class T>
std::string Message(const engine::TaskResult<ApiReply<T>>& r) {
  return r.ok() ? r.value().error.message : r.error();
}
template <class T>
bool Ok(const engine::TaskResult<ApiReply<T>>& r) {
  return r.ok() && r.value().ok();
}

}  // namespace

bool UserService::ProfileBelongsToPlayer() const {
  AccountClient* client = AccountServer::Client();
  return client && !client->PlayerId().empty() &&
         DeviceStore::ReadString(kProfilePlayerKey) == client->PlayerId();
}

void UserService::SaveGameData() { StartSequence(SaveGameDataAsync()); }

engine::Sequence UserService::SaveGameDataAsync() {
  // A device profile is never uploaded.
  if (!CloudDataLoaded) co_return;
  if (profileMissing_) {
    cloudConflict_ = true;  // the same choice: restore the cloud copy or start over
    AskCloudChoice("this device's profile is missing: restore the cloud copy ?",
                   "RESTORE CLOUD COPY", "START OVER");
    co_return;
  }
  if (uploading_) {
    uploadDirty_ = true;  // the upload under way is followed by one with the newest bytes
    co_return;
  }
  uploading_ = true;
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    uploading_ = false;
    if (showMassageSync) CurrentPanel(UserPanels::Failed);
    co_return;
  }
  if (showMassageSync) ShowLoading("update process", "saving cloud data");
  do {
    uploadDirty_ = false;
    co_await ProfileStore::Flush();
    co_await engine::WaitSeconds(0.2f);
    co_await UploadGameData(KnownCloudVersion());
  } while (uploadDirty_ && lastUploadOk_);
  uploading_ = false;
}

engine::Sequence UserService::UploadGameData(std::optional<std::int64_t> replacesVersion) {
  lastUploadOk_ = false;
  const std::string path = ProfileStore::FilePath();
  if (path.empty()) co_return;
  if (!ProfileBelongsToPlayer()) {
    engine::log::Warning("the open profile is not the signed-in player's: not uploaded");
    HideLoading();
    co_return;
  }
  std::string why;
  auto bytes = ReadWholeFile(path, &why);
  if (!bytes) {
    if (showMassageSync) GameNotification::Show(NotificationMode::error, "error upload", why);
    HideLoading();
    co_return;
  }
  auto saved = co_await AccountServer::Client()->SaveFile(kCloudFileKey, *bytes, replacesVersion);
  if (Ok(saved)) {
    RememberCloudCopy(saved.value().value->version, *bytes);
    lastUploadOk_ = true;
    HideLoading();
    co_return;
  }
  HideLoading();
  if (saved.ok() && saved.value().error.code == "version_conflict") {
    // Another device saved since this one last loaded or saved: the player chooses.
    cloudConflict_ = true;
    AskCloudChoice("the cloud copy is newer than this device's", "TAKE CLOUD COPY",
                   "KEEP THIS DEVICE'S");
    co_return;
  }
  if (showMassageSync)
    GameNotification::Show(NotificationMode::error, "error upload", Message(saved));
}

void UserService::AskCloudChoice(const std::string& massage, const std::string& takeLabel,
                                 const std::string& keepLabel) {
  if (cloudChoiceAlive_.alive()) return;  // the player has not chosen yet
  AccountDialog* dialog = OpenDialog(dialogTemplates.choice);
  if (!dialog) {
    GameNotification::Show(NotificationMode::error, "cloud save", massage);
    return;
  }
  auto alive = engine::LifetimeWatch(*this);
  dialog->Open(
      "cloud save", massage, takeLabel,
      [this, alive] {
        if (alive.alive()) TakeCloudProfile();
      },
      keepLabel,
      [this, alive] {
        if (alive.alive()) KeepThisDeviceProfile();
      });
  cloudChoiceAlive_ = engine::LifetimeWatch(*dialog);
}

void UserService::KeepThisDeviceProfile() {
  if (!cloudConflict_) return;
  cloudConflict_ = false;
  profileMissing_ = false;
  StartSequence(UploadGameData(std::nullopt));
}

void UserService::TakeCloudProfile() {
  if (!cloudConflict_) return;
  cloudConflict_ = false;
  StartSequence(DownloadGameData());
}

void UserService::LoadGameData() { StartSequence(LoadGameDataAsync()); }

engine::Sequence UserService::LoadGameDataAsync() {
  // The device already holds this player's cloud profile: it only uploads from now on.
  if (CloudDataLoaded && ProfileBelongsToPlayer()) co_return;
  if (busy_) co_return;
  busy_ = true;
  if (!(co_await AccountServer::Reachable()).value_or(false)) {
    CurrentPanel(UserPanels::Failed);
    co_await SignOutKeepingProfiles();
    co_return;
  }
  auto files = co_await AccountServer::Client()->ListFiles();
  if (!Ok(files)) {
    // Still signed in; the next opening of the profile panel tries again.
    busy_ = false;
    if (showMassageSync)
      GameNotification::Show(NotificationMode::error, "error load", Message(files));
    HideLoading();
    co_return;
  }
  UserFileExist = false;
  for (const CloudFile& file : *files.value().value)
    if (file.key == kCloudFileKey) UserFileExist = true;
  if (!UserFileExist) {
    ProfileStore::FlushNow();  // the device profile keeps its last changes
    ProfileStore::Close();
    const std::string player = AccountServer::Client()->PlayerId();
    SetAsideLeftoverProfile(player);
    DeviceStore::WriteString(kProfilePlayerKey, player);
    DeviceStore::WriteString(kProfileVersionKey, "");
    DeviceStore::WriteString(kUploadedDigestKey, "");
    CloudDataLoaded = true;
    DeviceStore::WriteBool("CloudDataLoaded", true);
    co_await RestartScene();
    co_return;
  }
  co_await DownloadGameData();
}

engine::Sequence UserService::DownloadGameData() {
  busy_ = true;
  if (showMassageSync) ShowLoading("update process", "loading cloud data");
  auto loaded = co_await AccountServer::Client()->LoadFile(kCloudFileKey);
  if (!Ok(loaded)) {
    if (showMassageSync)
      GameNotification::Show(NotificationMode::error, "error load", Message(loaded));
    HideLoading();
    if (CloudDataLoaded) {
      busy_ = false;  // a conflict's download: the device keeps its own copy
      co_return;
    }
    co_await SignOutKeepingProfiles();
    co_return;
  }
  ProfileStore::FlushNow();
  ProfileStore::Close();
  const std::string player = AccountServer::Client()->PlayerId();
  SetAsideLeftoverProfile(player);
  const LoadedFile& file = *loaded.value().value;
  std::string why;
  // Written beside and renamed into place: a failed write leaves no half profile, and the
  // device switches to the cloud profile only once the file holds it.
  if (!WriteFileAtomically(CloudProfilePath(), file.bytes, &why)) {
    GameNotification::Show(NotificationMode::error, "error load", why);
    HideLoading();
    ProfileStore::Open(ProfileStore::FileNameFor(CloudDataLoaded));
    busy_ = false;
    co_return;
  }
  DeviceStore::WriteString(kProfilePlayerKey, player);
  RememberCloudCopy(file.version, file.bytes);
  CloudDataLoaded = true;
  DeviceStore::WriteBool("CloudDataLoaded", true);
  co_await RestartScene();
  HideLoading();
}

bool UserService::ProfileChangedSinceUpload() {
  ProfileStore::FlushNow();
  const std::string path = ProfileStore::FilePath();
  if (path.empty()) return false;
  auto bytes = ReadWholeFile(path, nullptr);
  return !bytes || DigestOf(*bytes) != DeviceStore::ReadString(kUploadedDigestKey);
}

}  // namespace gravelon
