// Opening and saving a large profile (60 vehicles, each with its customisation keys and
// a painted decal of ~300 KB of Base64 text), beside the raw file I/O of the same bytes.
// The store's own work (encoding, checksum, decoding) should stay small next to the I/O:
// Open within 1.5 times a plain read (run pinned to one core: taskset -c N), and a save
// point under 1 ms of the main thread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/session_resets.h"

namespace {

using gravelon::ProfileStore;

constexpr int kVehicles = 60;
constexpr int kKeysPerVehicle = 52;
constexpr std::size_t kDecalBytes = 300 * 1024;

struct LargeProfile {
  std::filesystem::path folder;
  std::size_t fileBytes = 0;

  LargeProfile() {
    // The heap keeps what Close frees, as a running game's does. Otherwise whether glibc
    // hands the decoded profile back to the kernel at each Close depends on what the
    // program happened to free before, and Open would time the page faults of getting it
    // back rather than the store's own work. The plain read's buffer is kept the same way.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    folder =
        std::filesystem::temp_directory_path() / ("gravelon-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(folder);
    ProfileStore::Open("user.bin");
    std::mt19937 rng(1);
    static constexpr char kBase64[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int id = 0; id < kVehicles; ++id) {
      const std::string suffix = std::to_string(id);
      for (int k = 0; k < kKeysPerVehicle; ++k) {
        const std::string key = "Custom" + std::to_string(k) + "_" + suffix;
        switch (k % 5) {
          case 0: ProfileStore::WriteInt(key, static_cast<int>(rng() % 10)); break;
          case 1: ProfileStore::WriteFloat(key, static_cast<float>(rng() % 1000) / 1000.0f); break;
          case 2: ProfileStore::WriteBool(key, rng() % 2 == 0); break;
          case 3:
            ProfileStore::WriteString(key, "Sounds/Engine" + std::to_string(rng() % 20));
            break;
          case 4: ProfileStore::WriteColor(key, {0.1f, 0.2f, 0.3f, 1}); break;
        }
      }
      std::string decal(kDecalBytes, '=');
      for (std::size_t i = 0; i + 2 < decal.size(); ++i) decal[i] = kBase64[rng() % 64];
      ProfileStore::WriteString("BodyDecale" + suffix, std::move(decal));
    }
    ProfileStore::FlushNow();
    ProfileStore::Close();
    fileBytes = std::filesystem::file_size(folder / "user.bin");
  }
  ~LargeProfile() {
    ProfileStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

LargeProfile& Profile() {
  static LargeProfile profile;
  return profile;
}

void BM_ProfileStoreOpen(benchmark::State& state) {
  auto& profile = Profile();
  for (auto _ : state) {
    ProfileStore::Open("user.bin");
    benchmark::DoNotOptimize(ProfileStore::Values().size());
    state.PauseTiming();  // freeing the store is not part of opening it
    ProfileStore::Close();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.fileBytes));
}

// The baseline: open, fstat and one read of the same file into a string.
void BM_PlainRead(benchmark::State& state) {
  auto& profile = Profile();
  const auto path = profile.folder / "user.bin";
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.fileBytes));
}

// Flush and wait until the file is on disk, as at quit.
void BM_ProfileStoreFlush(benchmark::State& state) {
  auto& profile = Profile();
  ProfileStore::Open("user.bin");
  int coins = 0;
  for (auto _ : state) {
    ProfileStore::WriteInt("PlayerCoins", ++coins);  // Flush skips an unchanged store
    if (!ProfileStore::FlushNow()) state.SkipWithError("flush failed");
  }
  ProfileStore::Close();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.fileBytes));
}

// What a save point costs the frame: Flush encodes and hands the bytes to the worker.
void BM_ProfileStoreFlushMainThread(benchmark::State& state) {
  Profile();
  ProfileStore::Open("user.bin");
  int coins = 0;
  for (auto _ : state) {
    ProfileStore::WriteInt("PlayerCoins", ++coins);
    benchmark::DoNotOptimize(ProfileStore::Flush());
    state.PauseTiming();
    ProfileStore::WaitForPendingWrite();
    state.ResumeTiming();
  }
  ProfileStore::Close();
}

// A heavier save point: a saved vehicle, every one of its customisation keys changed and
// its decal painted anew, then Flush.
void BM_ProfileStoreSaveVehicleMainThread(benchmark::State& state) {
  Profile();
  ProfileStore::Open("user.bin");
  std::string decal(kDecalBytes, 'A');
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int k = 0; k < kKeysPerVehicle; ++k)
      ProfileStore::WriteInt("Custom" + std::to_string(k) + "_0", round);
    decal[static_cast<std::size_t>(round) % decal.size()] ^= 1;
    ProfileStore::WriteString("BodyDecale0", decal);
    benchmark::DoNotOptimize(ProfileStore::Flush());
    state.PauseTiming();
    ProfileStore::WaitForPendingWrite();
    state.ResumeTiming();
  }
  ProfileStore::Close();
}

// The baseline: the same durable replace (write, fsync, rename, fsync the folder) of
// bytes that are already encoded.
void BM_PlainWriteRename(benchmark::State& state) {
  auto& profile = Profile();
  const std::string bytes(profile.fileBytes, 'x');
  const auto target = profile.folder / "plain.bin";
  const auto temp = profile.folder / "plain.bin.tmp";
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
    int dir = ::open(profile.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profile.fileBytes));
}

BENCHMARK(BM_ProfileStoreOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProfileStoreFlush)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count: each timed step is short next to the untimed write it waits for, and
// the library would otherwise run thousands of them.
BENCHMARK(BM_ProfileStoreFlushMainThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);
BENCHMARK(BM_ProfileStoreSaveVehicleMainThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);
BENCHMARK(BM_PlainWriteRename)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
