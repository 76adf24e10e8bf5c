#include "core/store_file.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <ctime>

#include "core/atomic_file.h"
#include "engine/log.h"

namespace core {
namespace {

constexpr std::size_t kMagicSize = 8;
constexpr std::string_view kProfileMagic{"GRVPROF\0", kMagicSize};
constexpr std::string_view kDeviceMagic{"GRVDEVC\0", kMagicSize};
constexpr std::size_t kHeaderSize = kMagicSize + 4 + 4;
constexpr std::size_t kChecksumSize = 8;
// Keys quoted in an error are cut: a garbled length can make a key megabytes long.
constexpr std::size_t kKeyShownInErrors = 60;

enum Tag : std::uint8_t { kInt, kFloat, kBool, kString, kColor, kTagCount };
static_assert(std::variant_size_v<StoreValue> == kTagCount);

std::string_view MagicOf(StoreKind kind) {
  return kind == StoreKind::Profile ? kProfileMagic : kDeviceMagic;
}

// ---- little-endian primitives ----

std::uint32_t Load32(const char* p) {
  std::uint32_t v;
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
  char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                   static_cast<char>(v >> 24)};
  out.append(bytes, 4);
}

void Append64(std::string& out, std::uint64_t v) {
  Append32(out, static_cast<std::uint32_t>(v));
  Append32(out, static_cast<std::uint32_t>(v >> 32));
}

void AppendFloat(std::string& out, float v) { Append32(out, std::bit_cast<std::uint32_t>(v)); }

// ---- XXH64 ----

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

std::uint64_t Round(std::uint64_t acc, std::uint64_t input) {
  acc += input * kP2;
  acc = std::rotl(acc, 31);
  return acc * kP1;
}

std::uint64_t Merge(std::uint64_t acc, std::uint64_t lane) {
  acc ^= Round(0, lane);
  return acc * kP1 + kP4;
}

// ---- decoding ----

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - pos_; }
  bool Has(std::size_t n) const { return n <= left(); }
  std::uint32_t U32() { return Load32(Take(4)); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(*Take(1)); }
  float F32() { return std::bit_cast<float>(U32()); }
  std::string_view Bytes(std::size_t n) { return {Take(n), n}; }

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
  return "\"" + EscapeText(key.substr(0, kKeyShownInErrors)) + "\"...";
}

// Reads one entry's value; an empty string on success, else why not.
std::string ReadValue(Reader& in, std::uint8_t tag, StoreKind kind, StoreValue& value) {
  switch (tag) {
    case kInt:
      if (!in.Has(4)) return "truncated";
      value = static_cast<std::int32_t>(in.U32());
      return {};
    case kFloat:
      if (!in.Has(4)) return "truncated";
      value = in.F32();
      return {};
    case kBool: {
      if (!in.Has(1)) return "truncated";
      std::uint8_t b = in.U8();
      if (b > 1) return fmt::format("bool byte {}", b);
      value = b == 1;
      return {};
    }
    case kString: {
      if (!in.Has(4)) return "truncated";
      std::uint32_t length = in.U32();
      if (!in.Has(length)) return "truncated";
      value = std::string(in.Bytes(length));
      return {};
    }
    case kColor: {
      if (kind != StoreKind::Profile) return "a colour, which a device file cannot hold";
      if (!in.Has(16)) return "truncated";
      float r = in.F32(), g = in.F32(), b = in.F32(), a = in.F32();
      value = engine::Color{r, g, b, a};
      return {};
    }
    default: return fmt::format("bad type tag {}", tag);
  }
}

// ---- setting a bad file aside ----

std::filesystem::path AsideName(const std::filesystem::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path aside = path;
  aside += std::string(".corrupt-") + stamp;
  std::error_code ec;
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

std::uint64_t StoreChecksum(std::string_view bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  std::uint64_t h;
  if (bytes.size() >= 32) {
    std::uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
    for (const char* limit = end - 32; p <= limit; p += 32) {
      v1 = Round(v1, Load64(p));
      v2 = Round(v2, Load64(p + 8));
      v3 = Round(v3, Load64(p + 16));
      v4 = Round(v4, Load64(p + 24));
    }
    h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
    h = Merge(h, v1);
    h = Merge(h, v2);
    h = Merge(h, v3);
    h = Merge(h, v4);
  } else {
    h = kP5;
  }
  h += bytes.size();
  for (; end - p >= 8; p += 8) {
    h ^= Round(0, Load64(p));
    h = std::rotl(h, 27) * kP1 + kP4;
  }
  if (end - p >= 4) {
    h ^= std::uint64_t{Load32(p)} * kP1;
    h = std::rotl(h, 23) * kP2 + kP3;
    p += 4;
  }
  for (; p < end; ++p) {
    h ^= std::uint64_t{static_cast<unsigned char>(*p)} * kP5;
    h = std::rotl(h, 11) * kP1;
  }
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

std::string EncodeStore(StoreKind kind, const StoreMap& values) {
  std::size_t size = kHeaderSize + kChecksumSize;
  for (const auto& [key, value] : values) {
    size += 4 + key.size() + 1 + 16;
    if (const auto* text = std::get_if<std::string>(&value)) size += text->size();
  }
  std::string out;
  out.reserve(size);
  out.append(MagicOf(kind));
  Append32(out, kStoreFormatVersion);
  Append32(out, static_cast<std::uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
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
  Append64(out, StoreChecksum(out));
  return out;
}

DecodedStore DecodeStore(std::string_view bytes, std::optional<StoreKind> expected) {
  DecodedStore result;
  auto fail = [&result](std::string why) {
    result.values.clear();
    result.error = std::move(why);
    return std::move(result);
  };
  if (bytes.size() < kHeaderSize + kChecksumSize)
    return fail(fmt::format("file too short ({} bytes)", bytes.size()));

  std::string_view magic = bytes.substr(0, kMagicSize);
  if (magic == kProfileMagic)
    result.kind = StoreKind::Profile;
  else if (magic == kDeviceMagic)
    result.kind = StoreKind::Device;
  else
    return fail("wrong magic: not a store file");
  if (expected && *expected != result.kind)
    return fail(fmt::format("a {} file where a {} file was expected", StoreKindName(result.kind),
                            StoreKindName(*expected)));

  Reader header(bytes.substr(kMagicSize));
  std::uint32_t version = header.U32();
  if (version != kStoreFormatVersion) return fail(fmt::format("unsupported version {}", version));
  std::uint32_t count = header.U32();

  std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
  if (StoreChecksum(body) != Load64(bytes.data() + body.size())) return fail("checksum mismatch");

  Reader in(body.substr(kHeaderSize));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!in.Has(4)) return fail(fmt::format("truncated entry {}", i));
    std::uint32_t keyLength = in.U32();
    if (!in.Has(std::size_t{keyLength} + 1)) return fail(fmt::format("truncated entry {}", i));
    if (keyLength == 0) return fail(fmt::format("entry {} has an empty key", i));
    std::string_view key = in.Bytes(keyLength);
    StoreValue value;
    if (std::string why = ReadValue(in, in.U8(), result.kind, value); !why.empty())
      return fail(why == "truncated" ? fmt::format("truncated entry {}", i)
                                     : fmt::format("entry {} ({}): {}", i, ShownKey(key), why));
    // The writer sorts keys, so appending at the end is the common, cheap case.
    std::size_t before = result.values.size();
    if (result.values.empty() || result.values.rbegin()->first < key)
      result.values.emplace_hint(result.values.end(), key, std::move(value));
    else
      result.values.try_emplace(std::string(key), std::move(value));
    if (result.values.size() == before)
      return fail(fmt::format("duplicate key {} at entry {}", ShownKey(key), i));
  }
  if (in.left() != 0) return fail(fmt::format("{} stray bytes after the last entry", in.left()));
  result.ok = true;
  return result;
}

bool SameStore(const StoreMap& a, const StoreMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !SameValue(i->second, j->second)) return false;
  return true;
}

StoreMap LoadStoreFile(const std::filesystem::path& path, StoreKind kind) {
  RemoveStaleTempFiles(path);
  std::error_code ec;
  auto status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return {};

  std::string why;
  if (auto bytes = ReadWholeFile(path, &why)) {
    DecodedStore decoded = DecodeStore(*bytes, kind);
    if (decoded.ok) return std::move(decoded.values);
    why = std::move(decoded.error);
  }

  std::filesystem::path aside = AsideName(path);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    engine::log::Error("{} file {} cannot be read ({}) and cannot be kept aside as {} ({}); "
                       "starting empty, the next save replaces it",
                       StoreKindName(kind), path.string(), why, aside.string(), ec.message());
  } else {
    engine::log::Warning("{} file {} cannot be read ({}); kept it as {} and started empty",
                         StoreKindName(kind), path.string(), why, aside.string());
  }
  return {};
}

namespace {
const StoreValue* FindOfType(const StoreMap& values, std::string_view key, std::size_t type,
                             std::string_view store, std::string_view op) {
  auto it = values.find(key);
  if (it == values.end()) return nullptr;
  if (it->second.index() == type) return &it->second;
  engine::log::Warning("{}.{}(\"{}\"): the key holds a {}; answering the default", store, op,
                       key, TypeName(it->second));
  return nullptr;
}
}  // namespace

template <class T>
const T* FindTyped(const StoreMap& values, std::string_view key, std::string_view store,
                   std::string_view op) {
  const std::size_t type = StoreValue(std::in_place_type<T>).index();
  const StoreValue* found = FindOfType(values, key, type, store, op);
  return found ? std::get_if<T>(found) : nullptr;
}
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
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(key, std::move(value));
    return;
  }
  if (it->second.index() != value.index())
    engine::log::Warning("{}.{}(\"{}\"): replacing a {} with a {}", store, op, key,
                         TypeName(it->second), TypeName(value));
  it->second = std::move(value);
}

}  // namespace core
