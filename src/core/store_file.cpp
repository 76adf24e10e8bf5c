/*
 * Turns a StoreMap into the bytes of a store file and back, and loads such a file from disk,
 * setting a damaged one aside. A file is a 16-byte header (magic, version, entry count), the
 * packed entries and an 8-byte sum of everything before it. DecodeStore and SliceStore share
 * DecodeParts, which walks the entries with a Reader while a BodySummer sums the same bytes, and
 * judges the sum last. The separate encoders for header, entry and trailer let a caller join a
 * file from parts. FindTyped and PutValue give typed access to a map in memory.
 */
#include "core/store_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <system_error>

#include "core/atomic_file.h"
#include "core/store_checksum.h"
#include "engine/log.h"

namespace gravelon {
namespace {

constexpr std::size_t kMagicSize = 8;
// The size is passed because a string_view made from the literal alone would stop at the NUL and
// hold 7 bytes instead of 8.
constexpr std::string_view kProfileMagic{"GRVPROF\0", kMagicSize};
constexpr std::string_view kDeviceMagic{"GRVDEVC\0", kMagicSize};
// An empty store is therefore 16 + 8 = 24 bytes, the least that DecodeParts accepts.
constexpr std::size_t kHeaderSize = kMagicSize + 4 + 4;
constexpr std::size_t kChecksumSize = 8;
// Keys quoted in an error are cut: a garbled length can make a key megabytes long.
constexpr std::size_t kKeyShownInErrors = 60;
// ReadEntries compares a reason with this text, to report a cut-off value by its entry number
// alone.
constexpr std::string_view kTruncated = "truncated";

// The tag byte in a file is the index of the value's alternative in StoreValue, written by
// AppendEntry as it is. The order here has to match the variant's, and changing it would make
// existing files read as other types. The assertion below compares only the counts.
enum Tag : std::uint8_t { kInt, kFloat, kBool, kString, kColor, kTagCount };
static_assert(std::variant_size_v<StoreValue> == kTagCount);

std::string_view MagicOf(StoreKind kind) {
  return kind == StoreKind::Profile ? kProfileMagic : kDeviceMagic;
}

// ---- little-endian primitives ----

std::uint32_t Load32(const char* p) {
  std::uint32_t v;
  // Entries are packed without padding, so p can have any alignment; memcpy allows that, a read
  // through a cast pointer does not.
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

void Append32(std::string& out, std::uint32_t v) {
  // Shifting puts the low byte first on any machine: 258 becomes the bytes 2, 1, 0, 0.
  char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                   static_cast<char>(v >> 24)};
  out.append(bytes, 4);
}

void Append64(std::string& out, std::uint64_t v) {
  Append32(out, static_cast<std::uint32_t>(v));
  Append32(out, static_cast<std::uint32_t>(v >> 32));
}

// Stores the bits themselves, so a value comes back exactly, with no rounding through text.
void AppendFloat(std::string& out, float v) { Append32(out, std::bit_cast<std::uint32_t>(v)); }

// ---- checksum ----

// Sums the body front to back as decoding reaches each part of it. A version 2 body is
// streamed into XXH3 piece by piece; a version 1 body is summed whole at the end.
class BodySummer {
 public:
  // An empty stream_ marks version 1: AdvanceTo then does nothing and Finish sums the whole body.
  BodySummer(std::string_view body, std::uint32_t version) : body_(body) {
    if (version >= 2) stream_.emplace();
  }

  // Sums every byte before `end` not summed yet.
  void AdvanceTo(std::size_t end) {
    // Offsets count from the start of the body, header included. Decoding calls this only for
    // string contents, so the header, keys and small values are summed along with the next string.
    // If the first entry has the key "Name" and the text "Ann", the text starts at 16 + 4 + 4 + 1
    // + 4 = 29, and the call with end 32 sums bytes 0 to 31.
    if (!stream_ || end <= done_) return;
    stream_->Update(body_.substr(done_, end - done_));
    done_ = end;
  }

  std::uint64_t Finish() {
    if (!stream_) return LegacyStoreChecksum(body_);
    // Takes in whatever decoding did not reach, so the sum covers the whole body even when a bad
    // entry stopped the reading early.
    AdvanceTo(body_.size());
    return stream_->Digest();
  }

 private:
  std::string_view body_;
  std::optional<StreamingStoreChecksum> stream_;
  std::size_t done_ = 0;
};

// ---- decoding ----

class Reader {
 public:
  explicit Reader(std::string_view bytes, std::size_t start = 0) : bytes_(bytes), pos_(start) {}
  std::size_t left() const { return bytes_.size() - pos_; }
  std::size_t pos() const { return pos_; }
  // Compares with what is left instead of adding n to pos_, so a huge length from a garbled file
  // cannot wrap around.
  bool Has(std::size_t n) const { return n <= left(); }
  std::uint32_t U32() { return Load32(Take(4)); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(*Take(1)); }
  float F32() { return std::bit_cast<float>(U32()); }
  std::string_view Bytes(std::size_t n) { return {Take(n), n}; }
  // Copies n bytes out, summing each piece just before copying it.
  std::string SummedCopy(std::size_t n, BodySummer& sum) {
    // Well inside the L2 cache, and large next to the cost of a call of the vectorised sum.
    constexpr std::size_t kPiece = 128 * 1024;
    std::string out;
    // ReadValue has already checked n against the bytes left, so a garbled length cannot reserve
    // more than the size of the file.
    out.reserve(n);
    const std::size_t start = pos_;
    const char* p = Take(n);
    // A string of 300 KiB goes in pieces of 128, 128 and 44 KiB; an empty one skips the loop, and
    // its length field is summed later.
    for (std::size_t off = 0; off < n; off += kPiece) {
      std::size_t piece = std::min(kPiece, n - off);
      sum.AdvanceTo(start + off + piece);
      out.append(p + off, piece);
    }
    return out;
  }

 private:
  // Callers check Has() first.
  const char* Take(std::size_t n) {
    const char* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::string ShownKey(std::string_view key) {
  if (key.size() <= kKeyShownInErrors) return "\"" + EscapeText(key) + "\"";
  // Cutting before escaping makes the limit count the key's own bytes and never splits an escape.
  return "\"" + EscapeText(key.substr(0, kKeyShownInErrors)) + "\"...";
}

// Reads one entry's value; an empty string on success, else why not. Without
// `copyStrings` a string is checked and passed over, and `value` is left as it was.
std::string ReadValue(Reader& in, std::uint8_t tag, StoreKind kind, StoreValue& value,
                      bool copyStrings, BodySummer& sum) {
  switch (tag) {
    case kInt:
      if (!in.Has(4)) return std::string(kTruncated);
      value = static_cast<std::int32_t>(in.U32());
      return {};
    case kFloat:
      if (!in.Has(4)) return std::string(kTruncated);
      value = in.F32();
      return {};
    case kBool: {
      if (!in.Has(1)) return std::string(kTruncated);
      std::uint8_t b = in.U8();
      // AppendEntry writes only 0 or 1, so another byte is refused instead of being read as true.
      if (b > 1) return fmt::format("bool byte {}", b);
      value = b == 1;
      return {};
    }
    case kString: {
      if (!in.Has(4)) return std::string(kTruncated);
      std::uint32_t length = in.U32();
      // Both branches below need this check, since Take makes none.
      if (!in.Has(length)) return std::string(kTruncated);
      if (copyStrings)
        value = in.SummedCopy(length, sum);
      else
        in.Bytes(length);
      return {};
    }
    case kColor: {
      if (kind != StoreKind::Profile) return "a colour, which a device file cannot hold";
      if (!in.Has(16)) return std::string(kTruncated);
      float r = in.F32(), g = in.F32(), b = in.F32(), a = in.F32();
      value = engine::Color{r, g, b, a};
      return {};
    }
    default: return fmt::format("bad type tag {}", tag);
  }
}

// Reads `count` entries of `body` into `values` or, without copying their values, into
// `slices` (one of the two), feeding `sum` as it goes; an empty string, or why the bytes
// are bad. Safe on any bytes: the sum is checked afterwards.
std::string ReadEntries(std::string_view body, std::uint32_t count, StoreKind kind,
                        StoreMap* values, std::vector<StoreEntrySlice>* slices, BodySummer& sum) {
  // Starts after the header but counts from the start of the body, so in.pos() is an offset that
  // BodySummer can use.
  Reader in(body, kHeaderSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t start = in.pos();
    if (!in.Has(4)) return fmt::format("truncated entry {}", i);
    std::uint32_t keyLength = in.U32();
    // The extra byte is the type tag, which in.U8() below reads without a check of its own. Adding
    // in size_t keeps a key length of 4294967295 from wrapping to 0 where size_t has 64 bits.
    if (!in.Has(std::size_t{keyLength} + 1)) return fmt::format("truncated entry {}", i);
    if (keyLength == 0) return fmt::format("entry {} has an empty key", i);
    std::string_view key = in.Bytes(keyLength);
    StoreValue value;
    if (std::string why = ReadValue(in, in.U8(), kind, value, values != nullptr, sum); !why.empty())
      return why == kTruncated ? fmt::format("truncated entry {}", i)
                               : fmt::format("entry {} ({}): {}", i, ShownKey(key), why);
    // A slice spans the entry as it stands in the file, from the key length to the end of the
    // value: the key "Game" with a bool gives 4 + 4 + 1 + 1 = 10 bytes. Duplicate keys are looked
    // for only when filling a map.
    if (slices) {
      slices->push_back({key, body.substr(start, in.pos() - start)});
      continue;
    }
    // The writer sorts keys: the end is the place of each, found with one comparison
    // (a key out of order is placed by a search).
    std::size_t before = values->size();
    values->emplace_hint(values->end(), key, std::move(value));
    // An insert that meets an existing key leaves the size unchanged, which is how a duplicate is
    // noticed.
    if (values->size() == before)
      return fmt::format("duplicate key {} at entry {}", ShownKey(key), i);
  }
  // The count alone ends the loop, so a count too small for the entries shows up here, and one too
  // large as a truncated entry.
  if (in.left() != 0) return fmt::format("{} stray bytes after the last entry", in.left());
  return {};
}

void AppendHeader(std::string& out, StoreKind kind, std::uint32_t count) {
  out.append(MagicOf(kind));
  Append32(out, kStoreFormatVersion);
  Append32(out, count);
}

// Has to mirror ReadEntries and ReadValue field for field. The key "Coins" with an int takes 4 + 5
// + 1 + 4 = 14 bytes.
void AppendEntry(std::string& out, std::string_view key, const StoreValue& value) {
  Append32(out, static_cast<std::uint32_t>(key.size()));
  out.append(key);
  out.push_back(static_cast<char>(value.index()));
  switch (value.index()) {
    case kInt: Append32(out, static_cast<std::uint32_t>(std::get<std::int32_t>(value))); break;
    case kFloat: AppendFloat(out, std::get<float>(value)); break;
    case kBool: out.push_back(std::get<bool>(value) ? 1 : 0); break;
    case kString: {
      const auto& text = std::get<std::string>(value);
      Append32(out, static_cast<std::uint32_t>(text.size()));
      out.append(text);
      break;
    }
    case kColor: {
      const auto& c = std::get<engine::Color>(value);
      AppendFloat(out, c.r);
      AppendFloat(out, c.g);
      AppendFloat(out, c.b);
      AppendFloat(out, c.a);
      break;
    }
  }
}

std::size_t EntrySizeBound(std::string_view key, const StoreValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  // 16 is the largest fixed-size value, a colour of four floats, and also covers the 4-byte length
  // of a string. For "Coins" with an int the bound is 26 against 14 bytes written; it only has to
  // be high enough that the reserved buffer need not grow.
  return 4 + key.size() + 1 + 16 + (text ? text->size() : 0);
}

// What DecodeStore and SliceStore share: the checks of the header and the sum around
// reading the entries. An empty string, or why the bytes are refused.
std::string DecodeParts(std::string_view bytes, std::optional<StoreKind> expected, StoreKind& kind,
                        std::uint64_t& checksum, StoreMap* values,
                        std::vector<StoreEntrySlice>* slices) {
  // Ensures that the magic, version, count and sum are present, as they are read below without
  // asking Has().
  if (bytes.size() < kHeaderSize + kChecksumSize)
    return fmt::format("file too short ({} bytes)", bytes.size());

  std::string_view magic = bytes.substr(0, kMagicSize);
  if (magic == kProfileMagic)
    kind = StoreKind::Profile;
  else if (magic == kDeviceMagic)
    kind = StoreKind::Device;
  else
    return "wrong magic: not a store file";
  // Without an expected kind either magic is accepted, and the caller learns the kind from `kind`.
  if (expected && *expected != kind)
    return fmt::format("a {} file where a {} file was expected", StoreKindName(kind),
                       StoreKindName(*expected));

  Reader header(bytes.substr(kMagicSize));
  std::uint32_t version = header.U32();
  if (version < kOldestStoreFormatVersion || version > kStoreFormatVersion)
    return fmt::format("unsupported version {}", version);
  std::uint32_t count = header.U32();

  // The header is part of the summed body, so a damaged entry count is caught as well.
  std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
  checksum = Load64(bytes.data() + body.size());
  BodySummer sum(body, version);
  std::string why = ReadEntries(body, count, kind, values, slices, sum);
  // A bad sum is the better reason: damage shows up as odd entries too.
  if (sum.Finish() != checksum) return "checksum mismatch";
  return why;
}

// ---- setting a bad file aside ----

// A path in a log line: the data folder comes from the command line.
std::string Shown(const std::filesystem::path& path) {
  return engine::log::Printable(path.string(), engine::log::kPrintablePathBytes);
}

std::filesystem::path AsideName(const std::filesystem::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path aside = path;
  // += extends the file name instead of adding a folder level, so the new name stays beside the
  // original and the rename stays within one folder.
  aside += std::string(".corrupt-") + stamp;
  std::error_code ec;
  // symlink_status looks at the name itself, so even a link that leads nowhere counts as taken. A
  // second file set aside within the same second gets the suffix -2, the next one -3.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
    aside = path;
    aside += fmt::format(".corrupt-{}-{}", stamp, n);
  }
  return aside;
}

}  // namespace

std::string_view StoreKindName(StoreKind kind) {
  return kind == StoreKind::Profile ? "profile" : "device";
}

std::string EncodeStore(StoreKind kind, const StoreMap& values) {
  std::size_t size = kHeaderSize + kChecksumSize;
  for (const auto& [key, value] : values) size += EntrySizeBound(key, value);
  std::string out;
  out.reserve(size);
  AppendHeader(out, kind, static_cast<std::uint32_t>(values.size()));
  for (const auto& [key, value] : values) AppendEntry(out, key, value);
  // The sum is worked out before Append64 extends `out`, so it covers the header and entries but
  // not itself.
  Append64(out, StoreChecksum(out));
  return out;
}

// `count` has to equal the number of entries that follow, or ReadEntries refuses the file.
std::string EncodeStoreHeader(StoreKind kind, std::uint32_t count) {
  std::string out;
  AppendHeader(out, kind, count);
  return out;
}

std::string EncodeStoreEntry(std::string_view key, const StoreValue& value) {
  std::string out;
  out.reserve(EntrySizeBound(key, value));
  AppendEntry(out, key, value);
  return out;
}

// `checksum` has to be the StoreChecksum of the header and entries in the order they stand in the
// file; StreamingStoreChecksum can build it from the parts.
std::string EncodeStoreTrailer(std::uint64_t checksum) {
  std::string out;
  Append64(out, checksum);
  return out;
}

DecodedStore DecodeStore(std::string_view bytes, std::optional<StoreKind> expected) {
  DecodedStore result;
  result.error =
      DecodeParts(bytes, expected, result.kind, result.checksum, &result.values, nullptr);
  result.ok = result.error.empty();
  // Decoding may fail after filling part of the map, and a bad sum is found only after all entries
  // are in, so a refused file must be emptied of values here.
  if (!result.ok) {
    result.values.clear();
    result.checksum = 0;
  }
  return result;
}

SlicedStore SliceStore(std::string_view bytes, StoreKind kind) {
  SlicedStore result;
  StoreKind found = kind;
  // The kind is passed as the expected one, so `found` can only repeat it on success and is not
  // used further.
  result.error = DecodeParts(bytes, kind, found, result.checksum, nullptr, &result.entries);
  result.ok = result.error.empty();
  if (!result.ok) result.entries.clear();
  return result;
}

bool SameStore(const StoreMap& a, const StoreMap& b) {
  if (a.size() != b.size()) return false;
  // Both maps iterate in key order, so equal stores show the same key at each step. The size check
  // above lets the end test of `i` serve for `j` too.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !SameValue(i->second, j->second)) return false;
  return true;
}

LoadedStore LoadStoreFile(const std::filesystem::path& path, StoreKind kind) {
  RemoveStaleTempFiles(path);
  std::error_code ec;
  // Through links: a link to a missing file is a missing file, written through later.
  if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) return {};

  std::string why;
  auto file = MappedFile::Open(path, &why);
  if (!file) {
    engine::log::Error(
        "{} file {} is there but cannot be opened ({}); it is left as it is, the game "
        "starts without it and saves nothing over it until the next start",
        StoreKindName(kind), path.string(), why);
    // Returning the reason sets this case apart from an absent or damaged file, both of which
    // return none, so the caller can hold back its saves.
    return {{}, std::move(why), std::nullopt};
  }
  DecodedStore decoded = DecodeStore(file->bytes(), kind);
  // Only a file that was decoded passes its checksum on.
  if (decoded.ok) return {std::move(decoded.values), {}, decoded.checksum};
  why = std::move(decoded.error);

  std::filesystem::path aside = AsideName(path);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    engine::log::Error(
        "{} file {} cannot be read ({}) and cannot be kept aside as {} ({}); "
        "starting empty, the next save replaces it",
        StoreKindName(kind), Shown(path), why, Shown(aside), ec.message());
  } else {
    engine::log::Warning("{} file {} cannot be read ({}); kept it as {} and started empty",
                         StoreKindName(kind), Shown(path), why, Shown(aside));
  }
  // The store counts as a new one from here: with no reason returned, later saves may go ahead.
  return {};
}

namespace {
// The part of FindTyped that does not depend on T; `type` is an index into StoreValue. An absent
// key is silent, and only a value of another type is logged.
const StoreValue* FindOfType(const StoreMap& values, std::string_view key, std::size_t type,
                             std::string_view store, std::string_view op) {
  auto it = values.find(key);
  if (it == values.end()) return nullptr;
  if (it->second.index() == type) return &it->second;
  engine::log::Warning("{}.{}(\"{}\"): the key holds a {}; answering the default", store, op, key,
                       TypeName(it->second));
  return nullptr;
}
}  // namespace

template <class T>
const T* FindTyped(const StoreMap& values, std::string_view key, std::string_view store,
                   std::string_view op) {
  // Builds an empty T value just to ask the variant for its index, so no separate table of types
  // is needed.
  const std::size_t type = StoreValue(std::in_place_type<T>).index();
  const StoreValue* found = FindOfType(values, key, type, store, op);
  // The pointer leads into `values` itself and must not be used once that entry is removed or
  // replaced.
  return found ? std::get_if<T>(found) : nullptr;
}
// The template's body is visible only to this source, so a type that others look up needs an
// instantiation here, or the program fails to link.
template const std::int32_t* FindTyped(const StoreMap&, std::string_view, std::string_view,
                                       std::string_view);
template const float* FindTyped(const StoreMap&, std::string_view, std::string_view,
                                std::string_view);
template const bool* FindTyped(const StoreMap&, std::string_view, std::string_view,
                               std::string_view);
template const std::string* FindTyped(const StoreMap&, std::string_view, std::string_view,
                                      std::string_view);
template const engine::Color* FindTyped(const StoreMap&, std::string_view, std::string_view,
                                        std::string_view);

void PutValue(StoreMap& values, std::string_view key, StoreValue value, std::string_view store,
              std::string_view op) {
  // The key is not checked here and must not be empty: ReadEntries refuses a whole file over one
  // empty key.
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(key, std::move(value));
    return;
  }
  // Comes before the move below, while both types can still be named.
  if (it->second.index() != value.index())
    engine::log::Warning("{}.{}(\"{}\"): replacing a {} with a {}", store, op, key,
                         TypeName(it->second), TypeName(value));
  it->second = std::move(value);
}

}  // namespace gravelon
