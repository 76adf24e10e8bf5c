/*
 * Turns the two message variants into msgpack bytes and back. wire::Fields hands a record's fields
 * to a visitor: MessageWriter and Writer append them to a buffer, Reader fills them from the
 * unpacked tree, so both directions share one field order. Decoding goes through a size check, an
 * unpack under kLimits, a kind check and then ReadAlternative, which builds the record the kind
 * selects. The tree points into the input and a per-thread zone, so Reader copies every value it
 * keeps. Reader reports bad input by throwing DecodeError, which DecodeVariant turns into nullopt.
 */
#include "protocol/codec.h"

#include <cstring>
#include <limits>
#include <msgpack.hpp>
#include <stdexcept>

#include "protocol/limits.h"
#include "protocol/wire_fields.h"

namespace protocol {
namespace {

// Packs fields as msgpack values; floats always as 32-bit.
class Writer {
 public:
  Writer() : packer_(buffer_) {}

  void operator()() { packer_.pack_array(0); }
  template <class... F>
  void operator()(F&... fields) {
    // The comma fold runs left to right, so a field's position in the list is its index in the
    // array, which is how Reader finds it again.
    packer_.pack_array(sizeof...(fields));
    (Put(fields), ...);
  }

  Bytes Take() {
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer_.data());
    return Bytes(data, data + buffer_.size());
  }
  void Kind(std::uint32_t kind) { packer_.pack_uint32(kind); }
  void BeginMessage(std::uint32_t fieldsAndKind) { packer_.pack_array(fieldsAndKind); }

  void Put(const std::string& v) {
    packer_.pack_str(static_cast<std::uint32_t>(v.size()));
    packer_.pack_str_body(v.data(), static_cast<std::uint32_t>(v.size()));
  }
  // msgpack picks the shortest form by value, so 5 gives the same byte from a signed or an
  // unsigned field; the type of the receiving field decides how it is read.
  void Put(std::uint32_t v) { packer_.pack_uint32(v); }
  void Put(std::uint64_t v) { packer_.pack_uint64(v); }
  void Put(std::int32_t v) { packer_.pack_int32(v); }
  void Put(bool v) { v ? packer_.pack_true() : packer_.pack_false(); }
  // Written by hand: msgpack-cxx packs a whole-number float as an integer, which would
  // turn a float property of 1.0 into an integer one.
  void Put(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // msgpack's float 32 marker, then the bits with the highest byte first whatever the host
    // order: 1.0f is 0x3f800000 and goes out as ca 3f 80 00 00.
    const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24),
                           static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                           static_cast<char>(bits)};
    buffer_.write(bytes, sizeof bytes);
  }
  void Put(const Vec3& v) {
    packer_.pack_array(3);
    Put(v.x), Put(v.y), Put(v.z);
  }
  void Put(const Quat& q) {
    packer_.pack_array(4);
    Put(q.x), Put(q.y), Put(q.z), Put(q.w);
  }
  void Put(const std::vector<std::uint8_t>& bytes) {
    packer_.pack_bin(static_cast<std::uint32_t>(bytes.size()));
    packer_.pack_bin_body(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()));
  }
  // No tag is written for the alternative: the msgpack type itself tells Reader which one to
  // restore.
  void Put(const PropertyValue& value) {
    std::visit([this](const auto& v) { Put(v); }, value);
  }
  void Put(const PropertyTable& table) {
    packer_.pack_map(static_cast<std::uint32_t>(table.size()));
    for (const auto& [key, value] : table) Put(key), Put(value);
  }
  // A vector of std::uint8_t takes the non-template overload above instead, so bytes travel as one
  // bin value and not as an array of integers.
  template <class T>
  void Put(const std::vector<T>& items) {
    packer_.pack_array(static_cast<std::uint32_t>(items.size()));
    for (const T& item : items) Put(item);
  }
  // Catches every type without an overload of its own and writes it as a nested array. The
  // const_cast lets one field list serve both directions; Put itself only reads.
  template <class T>
  void Put(const T& record) {
    wire::Fields(*this, const_cast<T&>(record));
  }

 private:
  // packer_ writes through a reference to buffer_, so buffer_ is declared first; Put(float)
  // appends to the same buffer directly.
  msgpack::sbuffer buffer_;
  msgpack::packer<msgpack::sbuffer> packer_;
};

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads fields from a decoded msgpack tree, checking each type. Missing trailing fields
// keep their defaults and extra ones are ignored, so kinds can grow fields at the end.
class Reader {
 public:
  explicit Reader(const msgpack::object& array) : array_(&array) {}

  template <class... F>
  void operator()(F&... fields) {
    const msgpack::object& o = *array_;
    if (o.type != msgpack::type::ARRAY) throw DecodeError("expected an array");
    // For a message [3, a, b] first_ is 1 and the fields read a and b; a nested record has no kind
    // and starts at 0.
    std::uint32_t i = first_;
    (Field(o, i++, fields), ...);
  }
  void SkipFirst() { first_ = 1; }

  template <class T>
  static void Field(const msgpack::object& array, std::uint32_t i, T& field) {
    if (i < array.via.array.size) Get(array.via.array.ptr[i], field);
  }

  static void Get(const msgpack::object& o, std::string& v) {
    if (o.type != msgpack::type::STR) throw DecodeError("expected a string");
    // Copies the text out of the input buffer, which the decoded message may outlive.
    v.assign(o.via.str.ptr, o.via.str.size);
  }
  // Values above the int64 maximum are refused here because the return type cannot hold them; the
  // std::uint64_t overload of Get reads the raw value instead.
  static std::int64_t Integer(const msgpack::object& o) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
      if (o.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw DecodeError("integer out of range");
      return static_cast<std::int64_t>(o.via.u64);
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) return o.via.i64;
    throw DecodeError("expected an integer");
  }
  template <class I>
  static void Ranged(const msgpack::object& o, I& v) {
    const std::int64_t value = Integer(o);
    // The upper bound is compared as unsigned, and only for positive values, since a negative one
    // would turn into a huge number. Into a std::uint32_t, -1 fails the first test; into a
    // std::int32_t, 3000000000 fails the second.
    if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        (value > 0 && static_cast<std::uint64_t>(value) > std::numeric_limits<I>::max()))
      throw DecodeError("integer out of range");
    v = static_cast<I>(value);
  }
  static void Get(const msgpack::object& o, std::int32_t& v) { Ranged(o, v); }
  static void Get(const msgpack::object& o, std::uint32_t& v) { Ranged(o, v); }
  static void Get(const msgpack::object& o, std::uint64_t& v) {
    if (o.type != msgpack::type::POSITIVE_INTEGER) throw DecodeError("expected an unsigned");
    v = o.via.u64;
  }
  static void Get(const msgpack::object& o, bool& v) {
    if (o.type != msgpack::type::BOOLEAN) throw DecodeError("expected a boolean");
    v = o.via.boolean;
  }
  static void Get(const msgpack::object& o, float& v) {
    if (o.type != msgpack::type::FLOAT32 && o.type != msgpack::type::FLOAT64)
      throw DecodeError("expected a float");
    // The unpacker stores both float widths in f64, so one read serves both. Integers are refused
    // above, which is why Writer must never send a whole float as one.
    v = static_cast<float>(o.via.f64);
  }
  // Unlike records, vectors must have exactly the expected length: the callers index the result
  // without further checks.
  static const msgpack::object* Array(const msgpack::object& o, std::uint32_t size) {
    if (o.type != msgpack::type::ARRAY || o.via.array.size != size)
      throw DecodeError("expected a vector");
    return o.via.array.ptr;
  }
  static void Get(const msgpack::object& o, Vec3& v) {
    const msgpack::object* p = Array(o, 3);
    Get(p[0], v.x), Get(p[1], v.y), Get(p[2], v.z);
  }
  static void Get(const msgpack::object& o, Quat& q) {
    const msgpack::object* p = Array(o, 4);
    Get(p[0], q.x), Get(p[1], q.y), Get(p[2], q.z), Get(p[3], q.w);
  }
  static void Get(const msgpack::object& o, std::vector<std::uint8_t>& bytes) {
    if (o.type != msgpack::type::BIN) throw DecodeError("expected bytes");
    const auto* p = reinterpret_cast<const std::uint8_t*>(o.via.bin.ptr);
    bytes.assign(p, p + o.via.bin.size);
  }
  // The wire type chooses the alternative, so any integer becomes a std::int32_t and must fit one,
  // and an array is taken as a Vec3 and must have three floats.
  static void Get(const msgpack::object& o, PropertyValue& value) {
    switch (o.type) {
      case msgpack::type::STR: Get(o, value.emplace<std::string>()); return;
      case msgpack::type::POSITIVE_INTEGER:
      case msgpack::type::NEGATIVE_INTEGER: Get(o, value.emplace<std::int32_t>()); return;
      case msgpack::type::FLOAT32:
      case msgpack::type::FLOAT64: Get(o, value.emplace<float>()); return;
      case msgpack::type::BOOLEAN: Get(o, value.emplace<bool>()); return;
      case msgpack::type::BIN: Get(o, value.emplace<std::vector<std::uint8_t>>()); return;
      case msgpack::type::ARRAY: Get(o, value.emplace<Vec3>()); return;
      default: throw DecodeError("not a property value");
    }
  }
  static void Get(const msgpack::object& o, PropertyTable& table) {
    if (o.type != msgpack::type::MAP) throw DecodeError("expected a map");
    for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
      std::string key;
      Get(o.via.map.ptr[i].key, key);
      // A key that occurs twice keeps its last value, because the second read replaces the first
      // entry.
      Get(o.via.map.ptr[i].val, table[std::move(key)]);
    }
  }
  template <class T>
  static void Get(const msgpack::object& o, std::vector<T>& items) {
    if (o.type != msgpack::type::ARRAY) throw DecodeError("expected a list");
    // The count comes from the sender, but unpacking has already capped it at kMaxDecodedArray.
    items.resize(o.via.array.size);
    for (std::uint32_t i = 0; i < o.via.array.size; ++i) Get(o.via.array.ptr[i], items[i]);
  }
  template <class T>
  static void Get(const msgpack::object& o, T& record) {
    Reader nested(o);
    wire::Fields(nested, record);
  }

 private:
  const msgpack::object* array_;
  std::uint32_t first_ = 0;
};

// A message is [kind, field...]: the record's own array with the kind in front.
class MessageWriter {
 public:
  explicit MessageWriter(std::uint32_t kind) : kind_(kind) {}
  void operator()() {
    writer_.BeginMessage(1);
    writer_.Kind(kind_);
  }
  // Two fields of kind 3 give an array of three, [3, a, b]. Each call writes a header, so a record
  // must hand over all its fields in a single call.
  template <class... F>
  void operator()(F&... fields) {
    writer_.BeginMessage(1 + sizeof...(fields));
    writer_.Kind(kind_);
    (writer_.Put(fields), ...);
  }
  Bytes Take() { return writer_.Take(); }

 private:
  std::uint32_t kind_;
  Writer writer_;
};

template <class Variant>
Bytes EncodeVariant(const Variant& message) {
  // Kinds start at 1, so 0 is free to mean an invalid kind; DecodeVariant subtracts the 1 again.
  MessageWriter writer(static_cast<std::uint32_t>(message.index()) + 1);
  std::visit(
      [&](const auto& m) { wire::Fields(writer, const_cast<std::decay_t<decltype(m)>&>(m)); },
      message);
  return writer.Take();
}

// Array, map, string, bin, ext and depth limits, in that order. Bin gets the decal size because
// decals are the large payload; ext gets 0 because no Get reads that type. Going over a limit
// throws inside unpack.
const msgpack::unpack_limit kLimits(kMaxDecodedArray, kMaxDecodedMap, kMaxDecodedString,
                                    kMaxDecalPngBytes, 0, kMaxDecodedDepth);

bool ReferToInput(msgpack::type::object_type, std::size_t, void*) { return true; }

// Turns the runtime index into a compile-time type by trying I = 0, 1, 2 and so on until it
// matches. An index past the end would leave `out` at its default alternative, so the caller
// checks the range first.
template <class Variant, std::size_t I = 0>
void ReadAlternative(std::size_t index, Reader& reader, Variant& out) {
  if constexpr (I < std::variant_size_v<Variant>) {
    if (index == I) {
      wire::Fields(reader, out.template emplace<I>());
      return;
    }
    ReadAlternative<Variant, I + 1>(index, reader, out);
  }
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::string* why) {
  auto fail = [why](const char* text) -> std::optional<Variant> {
    if (why) *why = text;
    return std::nullopt;
  };
  if (bytes.size() > kMaxMessageBytes) return fail("message too large");
  // One zone per thread, cleared after each message: the relay decodes hundreds of
  // states per room and second, and a fresh zone costs an allocation each.
  thread_local msgpack::zone zone;
  // Clears the zone on every way out, early returns and exceptions included, and only after
  // `root`, which points into it, is gone.
  struct ClearAfter {
    ~ClearAfter() { zone.clear(); }
  } clearAfter;
  try {
    std::size_t offset = 0;
    // Strings and bytes point into `bytes` while decoding instead of being copied twice.
    const msgpack::object root =
        msgpack::unpack(zone, reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset,
                        ReferToInput, nullptr, kLimits);
    // unpack stops after the first complete value and leaves offset there; without this test
    // anything behind it would be ignored silently. A truncated message throws instead.
    if (offset != bytes.size()) return fail("trailing bytes after the message");
    if (root.type != msgpack::type::ARRAY || root.via.array.size == 0)
      return fail("message is not a kind array");
    std::uint32_t kind = 0;
    Reader::Get(root.via.array.ptr[0], kind);
    // Zero must be refused before kind - 1 below, which would wrap around.
    if (kind == 0 || kind > std::variant_size_v<Variant>) return fail("unknown message kind");
    Variant out;
    Reader reader(root);
    reader.SkipFirst();
    ReadAlternative(kind - 1, reader, out);
    return out;
  } catch (const std::exception& e) {
    // Catches DecodeError from Reader as well as msgpack's own errors for cut-off, malformed or
    // oversized input.
    if (why) *why = e.what();
    return std::nullopt;
  }
}

}  // namespace

Bytes Encode(const ClientMessage& message) { return EncodeVariant(message); }
Bytes Encode(const ServerMessage& message) { return EncodeVariant(message); }

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes,
                                                 std::string* why) {
  return DecodeVariant<ClientMessage>(bytes, why);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes,
                                                 std::string* why) {
  return DecodeVariant<ServerMessage>(bytes, why);
}

}  // namespace protocol
