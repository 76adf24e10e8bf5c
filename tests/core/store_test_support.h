#pragma once
// A fresh, empty data folder per test, in a session of its own (both stores forgotten
// before and after).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/application.h"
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
    engine::Application::SetPersistentDataPath(folder_);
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
    engine::Application::SetPersistentDataPath(folder_);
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

}  // namespace gravelon::store_test
