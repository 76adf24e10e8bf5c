/*
 * Runs the dump and check commands on files written into the test folder and compares their exit
 * codes and output. Run gives a command two string streams and packs what it returned and wrote
 * into an Output. The dump is compared as one whole text, so order, separators and escapes all
 * count, while error text is only searched for the part that matters.
 */
#include "core/store_inspect.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/store_file.h"
#include "core/store_test_support.h"

namespace gravelon {
namespace {

using store_test::StoreTest;

class StoreInspectTest : public StoreTest {
 protected:
  struct Output {
    int code;
    std::string out, err;
  };
  // A template, so that it takes either command as it is; a command needs a path, two streams and
  // an int result.
  template <class Command>
  Output Run(Command command, const std::string& name) {
    std::ostringstream out, err;
    int code = command(file(name), out, err);
    return {code, out.str(), err.str()};
  }
};

TEST_F(StoreInspectTest, DumpListsEveryKeySortedWithTypeAndValue) {
  WriteRaw("user.bin",
           EncodeStore(StoreKind::Profile, {{"SettingMusicVolume", 0.8f},
                                            {"PlayerCoins", std::int32_t{30000}},
                                            {"bought_7", true},
                                            {"plate\t7", std::string("AB \"12\"\n")},
                                            {"BodyColor7", engine::Color{1, 0, 0.5f, 1}}}));
  Output dump = Run(StoreDumpCommand, "user.bin");
  EXPECT_EQ(dump.code, 0) << dump.err;
  // Keys are sorted by byte value, so capitals come before bought_7. The tab inside a key and the
  // newline inside a string are escaped, which keeps each entry on one line with three
  // tab-separated columns.
  EXPECT_EQ(dump.out,
            "BodyColor7\tcolor\tRGBA(1, 0, 0.5, 1)\n"
            "PlayerCoins\tint\t30000\n"
            "SettingMusicVolume\tfloat\t0.8\n"
            "bought_7\tbool\ttrue\n"
            "plate\\t7\tstring\t\"AB \\\"12\\\"\\n\"\n");

  Output check = Run(StoreCheckCommand, "user.bin");
  EXPECT_EQ(check.code, 0);
  EXPECT_EQ(check.out, "ok: profile file, 5 keys; the game accepts it as user.bin\n");
}

TEST_F(StoreInspectTest, AcceptsDeviceFiles) {
  WriteRaw("device.prefs", EncodeStore(StoreKind::Device, {{"ShowSync", false}}));
  EXPECT_EQ(Run(StoreDumpCommand, "device.prefs").out, "ShowSync\tbool\tfalse\n");
  EXPECT_EQ(Run(StoreCheckCommand, "device.prefs").out,
            "ok: device file, 1 keys; the game accepts it as device.prefs\n");
}

// An intact file of the wrong kind under a name the game opens is no good to the game.
TEST_F(StoreInspectTest, CheckTellsTheKindAndWhetherTheGameTakesItUnderItsName) {
  const std::string profile = EncodeStore(StoreKind::Profile, {{"PlayerCoins", std::int32_t{1}}});
  const std::string device = EncodeStore(
      StoreKind::Device, {{"ShowSync", false}, {"UserPlayerId", std::string("p")}, {"x", true}});
  struct Case {
    const char* name;
    // A reference to one of the two strings above, which live until the test ends.
    const std::string& bytes;
    int code;
    const char* out;
    const char* err;
  };
  // The last two names are not ones the game opens, so being intact is enough there and the
  // message ends after the key count.
  const Case cases[] = {
      {"user.bin", profile, 0, "ok: profile file, 1 keys; the game accepts it as user.bin\n", ""},
      {"game.bin", profile, 0, "ok: profile file, 1 keys; the game accepts it as game.bin\n", ""},
      {"user.bin", device, 1, "",
       "a device file (3 keys), but the game reads user.bin as a profile"},
      {"game.bin", device, 1, "",
       "a device file (3 keys), but the game reads game.bin as a profile"},
      {"device.prefs", profile, 1, "",
       "a profile file (1 keys), but the game reads device.prefs as a device"},
      {"backup.bin", device, 0, "ok: device file, 3 keys\n", ""},
      {"user.bin.corrupt-20260101-000000", profile, 0, "ok: profile file, 1 keys\n", ""},
  };
  for (const auto& c : cases) {
    WriteRaw(c.name, c.bytes);
    Output check = Run(StoreCheckCommand, c.name);
    EXPECT_EQ(check.code, c.code) << c.name;
    EXPECT_EQ(check.out, c.out) << c.name;
    EXPECT_NE(check.err.find(c.err), std::string::npos) << c.name << ": " << check.err;
  }
}

TEST_F(StoreInspectTest, UnreadableFilesFailWithTheReason) {
  std::string bytes = EncodeStore(StoreKind::Profile, {{"PlayerCoins", std::int32_t{1}}});
  // Three bytes short is still long enough to be read as a file, but its last 8 bytes are no
  // longer the sum.
  WriteRaw("cut.bin", bytes.substr(0, bytes.size() - 3));
  for (auto command : {StoreDumpCommand, StoreCheckCommand}) {
    Output cut = Run(command, "cut.bin");
    EXPECT_EQ(cut.code, 1);
    // Nothing may be printed before the whole file has passed, or a dump of a damaged file would
    // look like a short but good one.
    EXPECT_EQ(cut.out, "");
    EXPECT_NE(cut.err.find("checksum mismatch"), std::string::npos) << cut.err;

    Output missing = Run(command, "missing.bin");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("missing.bin"), std::string::npos) << missing.err;
  }
}

}  // namespace
}  // namespace gravelon
