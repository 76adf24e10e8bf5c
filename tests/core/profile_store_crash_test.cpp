// A save interrupted at any moment leaves the old or the new profile, never a mix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/profile_store.h"
#include "core/store_file.h"
#include "core/store_test_support.h"

namespace gravelon {
namespace {

using store_test::StoreTest;

// Moves the open store to exactly `target` (strings and ints suffice here).
void Become(const StoreMap& target) {
  std::vector<std::string> stale;
  for (const auto& [key, value] : ProfileStore::Values())
    if (!target.contains(key)) stale.push_back(key);
  for (const auto& key : stale) ProfileStore::RemoveValue(key);
  for (const auto& [key, value] : target) {
    if (const auto* text = std::get_if<std::string>(&value)) ProfileStore::WriteString(key, *text);
    if (const auto* number = std::get_if<std::int32_t>(&value))
      ProfileStore::WriteInt(key, *number);
  }
}

enum class Saving {
  Waiting,     // every save waits for its write, as at quit
  Background,  // saves go to the worker while the main thread keeps changing values
};

[[noreturn]] void SaveForever(const StoreMap& a, const StoreMap& b, int readyFd, Saving saving) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ProfileStore::Open("user.bin");
  Become(a);
  bool saved = ProfileStore::FlushNow();
  if (::write(readyFd, saved ? "y" : "n", 1) != 1) ::_exit(2);
  for (int i = 1; i < 1000000; ++i) {  // bounded in case the parent never kills
    Become(i % 2 ? b : a);
    if (saving == Saving::Waiting)
      ProfileStore::FlushNow();
    else
      (void)ProfileStore::Flush();
  }
  ::_exit(0);
}

class ProfileStoreCrashTest : public StoreTest, public ::testing::WithParamInterface<Saving> {};

INSTANTIATE_TEST_SUITE_P(, ProfileStoreCrashTest,
                         ::testing::Values(Saving::Waiting, Saving::Background),
                         [](const auto& info) {
                           return info.param == Saving::Waiting ? "Waiting" : "Background";
                         });

TEST_P(ProfileStoreCrashTest, KilledWhileSavingLeavesOneWholeState) {
  const StoreMap a{{"state", std::string("A")},
                   {"PlayerCoins", std::int32_t{100}},
                   {"BodyDecale1", std::string(200000, 'a')}};
  const StoreMap b{{"state", std::string("B")},
                   {"PlayerCoins", std::int32_t{200}},
                   {"bought_2", std::int32_t{1}},
                   {"BodyDecale1", std::string(300000, 'b')}};
  std::mt19937 rng(424242);
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 30; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(a, b, pipeFds[1], GetParam());
    }
    ::close(pipeFds[1]);
    // A child forked from a threaded test binary could block on a lock it inherited
    // held; a timeout turns that into a failure rather than a hang.
    pollfd waitReady{pipeFds[0], POLLIN, 0};
    char ready = 0;
    bool gotReady = ::poll(&waitReady, 1, 20000) == 1 && ::read(pipeFds[0], &ready, 1) == 1;
    ::close(pipeFds[0]);
    if (gotReady) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 15000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(gotReady && ready == 'y') << "the child could not save, round " << round;

    auto bytes = ReadWholeFile(file("user.bin"), nullptr);
    ASSERT_TRUE(bytes) << "round " << round;
    DecodedStore decoded = DecodeStore(*bytes, StoreKind::Profile);
    ASSERT_TRUE(decoded.ok) << "round " << round << ": " << decoded.error;
    bool isA = SameStore(decoded.values, a), isB = SameStore(decoded.values, b);
    EXPECT_TRUE(isA || isB) << "round " << round;
    sawA += isA;
    sawB += isB;
  }
  EXPECT_GT(sawA + sawB, 0);
  // The next start clears what interrupted saves left behind.
  ProfileStore::Open("user.bin");
  EXPECT_TRUE(FilesStartingWith("user.bin.tmp-").empty());
}

}  // namespace
}  // namespace gravelon
