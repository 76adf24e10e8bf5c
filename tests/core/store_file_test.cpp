/*
 * Pins down the byte format of the store files by building them by hand and comparing them with
 * what the encoder writes and the decoder takes. Header and Entry lay out a body from U32 pieces,
 * Sealed or SealedV1 adds a version's sum, and the tests hand the result to DecodeStore. Hand-made
 * bytes matter because an encoder and a decoder that changed together would still agree with each
 * other. SliceStore, which cuts a file into its entries, is held to the encoder's bytes and the
 * decoder's errors. Random data comes from fixed seeds, so a failure repeats.
 */
#include "core/store_file.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <random>

#include "core/store_checksum.h"

namespace gravelon {
namespace {

// The length is given because the magic ends in a NUL, which a string built from the bare literal
// would drop. Both magics must be 8 bytes long.
const std::string kProfileMagic("GRVPROF\0", 8);
const std::string kDeviceMagic("GRVDEVC\0", 8);

// Lowest byte first, whatever the machine's own order: 750 is 0x2EE and becomes EE 02 00 00.
std::string U32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)) + U32(v >> 32); }

// Always 16 bytes: 8 of magic, 4 of version, 4 of entry count. The count is not checked against
// the entries that follow, so a test can make it lie.
std::string Header(const std::string& magic, std::uint32_t count, std::uint32_t version = 2) {
  return magic + U32(version) + U32(count);
}
// Key length, key, one tag byte, payload. The tags used here are 0 int, 1 float, 2 bool, 3 string
// (with its own length in front) and 4 colour. Entry("a", 2, "\x01") gives 4 + 1 + 1 + 1 = 7
// bytes. A payload with a NUL in it needs a std::string of known length, as a literal would end
// there.
std::string Entry(const std::string& key, char tag, const std::string& payload) {
  return U32(static_cast<std::uint32_t>(key.size())) + key + tag + payload;
}
// Appends the right checksum, so that a test reaches the check it is about.
std::string Sealed(const std::string& body) { return body + U64(StoreChecksum(body)); }
// The same for a version 1 body, as the game wrote them before.
std::string SealedV1(const std::string& body) { return body + U64(LegacyStoreChecksum(body)); }

// Makes a float from an exact bit pattern, which is the way to get a NaN with a chosen payload.
float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

StoreMap EdgeValues() {
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
  std::string big(1 << 20, '\0');
  // The seed is fixed and the standard defines this generator's output, so the big string is the
  // same in every run.
  std::mt19937 rng(7);
  for (auto& c : big) c = static_cast<char>(rng());
  return {
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"int.minus1", std::int32_t{-1}},
      {"float.negzero", -0.0f},
      {"float.nanpayload", FromBits(0x7fc12345)},
      {"float.signalingnan", FromBits(0xff800001)},
      {"float.inf", -std::numeric_limits<float>::infinity()},
      {"float.denorm", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"bool.true", true},
      {"bool.false", false},
      {"string.empty", std::string()},
      {"string.allbytes", allBytes},
      {"string.big", big},
      {std::string("key\0with nul", 12), std::string("v")},
      {"Žluť " + std::string(300, 'k'), std::int32_t{3}},
      {"color.odd", engine::Color{FromBits(0x7fc00007), -0.0f, 2.5f, -1}},
  };
}

TEST(StoreFile, RoundTripsEveryTypeBitExactly) {
  StoreMap values = EdgeValues();
  DecodedStore decoded = DecodeStore(EncodeStore(StoreKind::Profile, values), StoreKind::Profile);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.kind, StoreKind::Profile);
  // A plain == on the floats would not do: a NaN never equals itself, and -0.0 equals 0.0 although
  // the bits differ.
  EXPECT_TRUE(SameStore(decoded.values, values));

  // Index 4 is the colour, which a device file refuses, so colours go before the same values are
  // written as one.
  std::erase_if(values, [](const auto& entry) { return entry.second.index() == 4; });
  // No kind is asked for here, so the decoder has to tell it from the magic.
  decoded = DecodeStore(EncodeStore(StoreKind::Device, values));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.kind, StoreKind::Device);
  EXPECT_TRUE(SameStore(decoded.values, values));

  decoded = DecodeStore(EncodeStore(StoreKind::Device, {}), StoreKind::Device);
  EXPECT_TRUE(decoded.ok && decoded.values.empty());
}

// Old files must stay readable: the layout and both checksums are fixed.
TEST(StoreFile, LayoutAndChecksumAreFixed) {
  std::string pattern(1000, '\0');
  // 31 is odd, so the pattern runs through all 256 byte values (7, 38, 69 and so on) before it
  // repeats.
  for (int i = 0; i < 1000; ++i) pattern[i] = static_cast<char>(i * 31 + 7);
  EXPECT_EQ(LegacyStoreChecksum(""), 0x7AECCA326DB413EBull);
  EXPECT_EQ(LegacyStoreChecksum("abc"), 0x44543893D1BEC401ull);
  EXPECT_EQ(LegacyStoreChecksum(pattern), 0x898E35E356E85362ull);
  EXPECT_EQ(StoreChecksum(""), 0x2D06800538D394C2ull);  // XXH3-64 of nothing
  EXPECT_EQ(StoreChecksum(pattern), XXH3_64bits(pattern.data(), pattern.size()));

  // Listed out of order on purpose: the expected body has a, b, c, so the encoder must write
  // sorted keys. -2 is stored in two's complement, as 0xFFFFFFFE.
  StoreMap values{{"c", std::int32_t{-2}}, {"a", true}, {"b", std::string("xy")}};
  const std::string body = Header(kProfileMagic, 3) + Entry("a", 2, "\x01") +
                           Entry("b", 3, U32(2) + "xy") + Entry("c", 0, U32(0xFFFFFFFE));
  EXPECT_EQ(EncodeStore(StoreKind::Profile, values), Sealed(body));
}

TEST(StoreFile, VersionOneFilesStillOpenWithTheirOwnChecksum) {
  const std::string body = Header(kProfileMagic, 2, 1) + Entry("PlayerCoins", 0, U32(750)) +
                           Entry("BodyDecale3", 3, U32(3) + "QUJ");
  DecodedStore old = DecodeStore(SealedV1(body), StoreKind::Profile);
  ASSERT_TRUE(old.ok) << old.error;
  EXPECT_TRUE(SameStore(old.values,
                        {{"PlayerCoins", std::int32_t{750}}, {"BodyDecale3", std::string("QUJ")}}));
  // Each version is checked with its own sum only.
  const std::string oldBody = Header(kProfileMagic, 1, 1) + Entry("k", 2, "\x01");
  EXPECT_EQ(DecodeStore(Sealed(oldBody)).error, "checksum mismatch");
  const std::string newBody = Header(kProfileMagic, 1, 2) + Entry("k", 2, "\x01");
  EXPECT_EQ(DecodeStore(SealedV1(newBody)).error, "checksum mismatch");
  // The 16 header bytes and 8 more are the shortest length that is not refused as too short. The
  // sum is a plain zero, so the version has to be refused before a sum is compared.
  EXPECT_EQ(DecodeStore(Header(kProfileMagic, 0, 0) + U64(0)).error, "unsupported version 0");
}

TEST(StoreFile, ChecksumFedInAnySplitMatchesAndSeesEveryByte) {
  std::mt19937 rng(3);
  std::string bytes(70000, '\0');
  for (auto& c : bytes) c = static_cast<char>(rng());
  // Sizes on and around the edges of XXH3's 64-byte stripes and 1024-byte blocks, where a
  // streaming version has to carry a rest over to the next call. 4160 is four blocks and one
  // stripe.
  for (std::size_t size : {0, 1, 63, 64, 65, 1023, 1024, 1025, 4160, 70000}) {
    std::string_view view(bytes.data(), size);
    const std::uint64_t sum = StoreChecksum(view);
    StreamingStoreChecksum streamed;
    for (std::size_t done = 0; done < size;) {
      // Between 1 and 5000 bytes, but no more than are left. A piece is never empty, so the loop
      // ends.
      std::size_t piece = std::min<std::size_t>(size - done, 1 + rng() % 5000);
      streamed.Update(view.substr(done, piece));
      done += piece;
    }
    EXPECT_EQ(streamed.Digest(), sum) << size;
    // There is no byte to change in an empty input, and rng() % 0 would be undefined.
    if (size == 0) continue;
    std::string changed(view);
    // Flips exactly one bit, so the data is sure to differ.
    changed[rng() % size] ^= static_cast<char>(1 << (rng() % 8));
    EXPECT_NE(StoreChecksum(changed), sum) << size;
    EXPECT_NE(LegacyStoreChecksum(changed), LegacyStoreChecksum(view)) << size;
  }
  // Zero padding of the last stripe and moved data must not go unseen.
  for (auto checksum : {StoreChecksum, LegacyStoreChecksum}) {
    EXPECT_NE(checksum(std::string(3, '\0')), checksum(std::string(4, '\0')));
    std::string swapped = bytes.substr(0, 2048);
    // Swaps the first stripe of the first block with the first stripe of the second. The bytes are
    // the same ones in other places, which a sum that ignored position would not notice.
    std::swap_ranges(swapped.begin(), swapped.begin() + 64, swapped.begin() + 1024);
    EXPECT_NE(checksum(swapped), checksum(bytes.substr(0, 2048)));
  }
}

// A long string is summed piece by piece as it is copied out.
TEST(StoreFile, ALargeFileReadsBackAndAFlippedByteInItIsCaught) {
  StoreMap values;
  for (int i = 0; i < 20; ++i)
    values["BodyDecale" + std::to_string(i)] = std::string(300 * 1024, static_cast<char>('A' + i));
  values["PlayerCoins"] = std::int32_t{30000};
  std::string bytes = EncodeStore(StoreKind::Profile, values);
  // Guards the test's own premise. Twenty strings of 300 KiB make about 5.9 MiB; with much shorter
  // ones the test would pass without covering a large file.
  ASSERT_GT(bytes.size(), 4u << 20);
  DecodedStore good = DecodeStore(bytes);
  ASSERT_TRUE(good.ok) << good.error;
  EXPECT_TRUE(SameStore(good.values, values));
  bytes[bytes.size() / 2] ^= 0x01;  // inside one of the long strings
  DecodedStore bad = DecodeStore(bytes);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, "checksum mismatch");
  // A failed decode hands out no values, not even the entries read before the damage was known.
  EXPECT_TRUE(bad.values.empty());
}

// What the writer reuses of the file a profile was opened from: each entry's own bytes,
// which with the header and the sum make the file again.
TEST(StoreFile, SlicedEntriesAreTheBytesEncodingEachEntryGives) {
  const StoreMap values = EdgeValues();
  const std::string bytes = EncodeStore(StoreKind::Profile, values);
  const SlicedStore sliced = SliceStore(bytes, StoreKind::Profile);
  ASSERT_TRUE(sliced.ok) << sliced.error;
  ASSERT_EQ(sliced.entries.size(), values.size());
  std::string again = EncodeStoreHeader(StoreKind::Profile, std::uint32_t(values.size()));
  // Walks the map in step with the slices. This works because the encoder writes the entries in
  // the map's order.
  auto value = values.begin();
  for (const StoreEntrySlice& entry : sliced.entries) {
    EXPECT_EQ(entry.key, value->first);
    EXPECT_EQ(entry.bytes, EncodeStoreEntry(value->first, value->second)) << value->first;
    again += entry.bytes;
    ++value;
  }
  // The sum covers the header and the entries but not itself, so it is compared before the trailer
  // is added.
  EXPECT_EQ(sliced.checksum, StoreChecksum(again));
  EXPECT_EQ(again + EncodeStoreTrailer(sliced.checksum), bytes);
}

// Sorted keys are a habit of the writer and not a rule for the reader. 0x3f800000 is the bit
// pattern of 1.0f.
TEST(StoreFile, AcceptsKeysInAnyOrder) {
  DecodedStore decoded = DecodeStore(
      Sealed(Header(kDeviceMagic, 2) + Entry("b", 0, U32(1)) + Entry("a", 1, U32(0x3f800000))));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_TRUE(SameStore(decoded.values, {{"a", 1.0f}, {"b", std::int32_t{1}}}));
}

TEST(StoreFile, RefusesDamagedFilesWithAReason) {
  const std::string valid = EncodeStore(StoreKind::Profile, {{"PlayerCoins", std::int32_t{5}}});
  std::string flipped = valid;
  // Byte 20 comes after the 16 header bytes and the 4 of the key length, so it is the first letter
  // of the key: P becomes @. The file still parses, and only the sum gives it away.
  flipped[20] ^= 0x10;
  // Damage found while decoding must still be reported as a bad sum.
  std::string largeBadTag =
      EncodeStore(StoreKind::Profile, {{"a", std::string(2 << 20, 'x')}, {"b", true}});
  // Header, key length and the one-letter key take 21 bytes, so this is the first entry's tag,
  // changed from 3 to 9.
  largeBadTag[16 + 4 + 1] = 9;
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  // The cases built with Sealed carry a right sum, so they get past that check and reach the one
  // they name. Entries are counted from 0, hence "truncated entry 1" for a count of 2 with one
  // entry present. The huge lengths are close to the top of 32 bits, where adding them to an
  // offset in 32 bits would wrap round and seem to fit.
  const Case cases[] = {
      {"empty", "", "file too short (0 bytes)"},
      {"header only", valid.substr(0, 23), "file too short (23 bytes)"},
      {"cut short", valid.substr(0, valid.size() - 1), "checksum mismatch"},
      {"one byte changed", flipped, "checksum mismatch"},
      {"large file, tag changed", largeBadTag, "checksum mismatch"},
      {"other data", "PNG\r\n" + std::string(40, 'x'), "wrong magic"},
      {"device file", EncodeStore(StoreKind::Device, {}),
       "a device file where a profile file was expected"},
      {"newer version", Sealed(Header(kProfileMagic, 0, 7)), "unsupported version 7"},
      {"count beyond entries", Sealed(Header(kProfileMagic, 2) + Entry("a", 2, "\x01")),
       "truncated entry 1"},
      {"huge key length", Sealed(Header(kProfileMagic, 1) + U32(0xFFFFFFFF) + "abc"),
       "truncated entry 0"},
      {"huge string length",
       Sealed(Header(kProfileMagic, 1) + Entry("s", 3, U32(0xFFFFFFF0) + "ab")),
       "truncated entry 0"},
      {"cut colour", Sealed(Header(kProfileMagic, 1) + Entry("c", 4, U32(0) + U32(0))),
       "truncated entry 0"},
      {"empty key", Sealed(Header(kProfileMagic, 1) + Entry("", 0, U32(1))),
       "entry 0 has an empty key"},
      {"unknown tag", Sealed(Header(kProfileMagic, 1) + Entry("k", 9, U32(1))),
       "entry 0 (\"k\"): bad type tag 9"},
      {"bool not 0 or 1", Sealed(Header(kProfileMagic, 1) + Entry("k", 2, "\x02")),
       "entry 0 (\"k\"): bool byte 2"},
      {"duplicate key",
       Sealed(Header(kProfileMagic, 2) + Entry("k", 2, "\x01") + Entry("k", 0, U32(1))),
       "duplicate key \"k\" at entry 1"},
      {"stray bytes", Sealed(Header(kProfileMagic, 1) + Entry("k", 2, "\x01") + "zz"),
       "2 stray bytes after the last entry"},
  };
  for (const auto& c : cases) {
    DecodedStore decoded = DecodeStore(c.bytes, StoreKind::Profile);
    EXPECT_FALSE(decoded.ok) << c.name;
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.name << ": " << decoded.error;
    EXPECT_TRUE(decoded.values.empty()) << c.name;
    // The writer's reading of the opened file checks the same things.
    if (std::string(c.name) == "duplicate key") continue;  // its map refuses those itself
    SlicedStore sliced = SliceStore(c.bytes, StoreKind::Profile);
    EXPECT_FALSE(sliced.ok) << c.name;
    // Both readers must give the same text, so a change to a message or to the order of the checks
    // has to be made in both.
    EXPECT_EQ(sliced.error, decoded.error) << c.name;
  }
  // The payload has the full 16 bytes of a colour, so the entry is not refused as truncated but
  // for being in a device file.
  DecodedStore colourInDevice =
      DecodeStore(Sealed(Header(kDeviceMagic, 1) + Entry("c", 4, std::string(16, '\0'))));
  EXPECT_FALSE(colourInDevice.ok);
  EXPECT_NE(colourInDevice.error.find("colour"), std::string::npos) << colourInDevice.error;
}

}  // namespace
}  // namespace gravelon
