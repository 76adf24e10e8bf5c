#pragma once
// A fresh, empty data folder per test, in a session of its own (both stores forgotten
// before and after).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/session_resets.h"

namespace gravelon::store_test {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder_ =
        std::filesystem::temp_directory_path() /
        ("gravelon-store-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(folder_);
    engine::log::ClearCapture();
  }
  void TearDown() override {
    engine::SessionResets::BeginSession();  // no store keeps pointing at the folder
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // As after a restart of the game on the same data folder.
  void Restart() {
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(folder_);
  }

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file(const std::string& name) const { return folder_ / name; }

  void WriteRaw(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteFileAtomically(file(name), bytes, nullptr));
  }
  std::string ReadRaw(const std::filesystem::path& path) {
    return ReadWholeFile(path, nullptr).value_or("<unreadable>");
  }
  // Names in the data folder that start with `prefix`.
  std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
  }

 private:
  std::filesystem::path folder_;
};

// Installs a file fault hook for the life of the object.
class ScopedFileFault {
 public:
  explicit ScopedFileFault(std::function<int(FileStep, const std::filesystem::path&)> hook) {
    SetFileFaultHookForTests(std::move(hook));
  }
  ~ScopedFileFault() { SetFileFaultHookForTests(nullptr); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

// Holds background writes at one step until Open() (or the end of the object's life).
// The hook shares its state, so a write still leaving the hook outlives the gate safely.
class WriteGate {
 public:
  explicit WriteGate(FileStep step) : shared_(std::make_shared<Shared>()) {
    SetFileFaultHookForTests([shared = shared_, step](FileStep at, const std::filesystem::path&) {
      if (at != step) return 0;
      std::unique_lock lock(shared->mutex);
      ++shared->arrived;
      shared->changed.notify_all();
      shared->changed.wait(lock, [&shared] { return shared->open; });
      return 0;
    });
  }
  ~WriteGate() {
    Open();
    SetFileFaultHookForTests(nullptr);
  }
  WriteGate(const WriteGate&) = delete;
  WriteGate& operator=(const WriteGate&) = delete;

  // Blocks until a write has reached the step.
  void WaitForArrival() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return shared_->arrived > 0; });
  }
  // How many writes have reached the step so far.
  int arrivals() {
    std::lock_guard lock(shared_->mutex);
    return shared_->arrived;
  }
  void Open() {
    std::lock_guard lock(shared_->mutex);
    shared_->open = true;
    shared_->changed.notify_all();
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool open = false;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace gravelon::store_test
