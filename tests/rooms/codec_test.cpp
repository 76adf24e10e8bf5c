// The wire codec: every kind survives a round trip, and outside input that is
// malformed, oversized or of the wrong shape is refused without throwing.
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include "protocol/codec.h"
#include "protocol/limits.h"

namespace {

using namespace protocol;

// Most numbers are neither zero nor alike, so a field lost or swapped on one side of the codec
// changes the second encoding.
VehicleState SomeState() {
  return VehicleState{.position = {10, 2, -30},
                      .rotation = {0, 0.7071f, 0, 0.7071f},
                      .velocity = {5, 0, 1},
                      .angularVelocity = {0, 0.5f, 0},
                      .steer = -0.25f,
                      .throttle = 1,
                      .trick = 3,
                      .flags = 5,
                      .senderMs = 123456};
}

// One entry for each kind of value a property can hold here. The negative integer and the byte 255
// cover sign and the top of the byte range.
PropertyTable EveryValueType() {
  return {{"s", std::string("plate")},
          {"i", std::int32_t{-7}},
          {"f", 0.5f},
          {"b", true},
          {"bytes", std::vector<std::uint8_t>{0, 1, 255}},
          {"v", Vec3{0.1f, 0.2f, 0.3f}}};
}

// Compared by encoding: two messages are equal when their bytes are.
template <class M>
void ExpectClientRoundTrip(const M& message) {
  // Encodes, decodes and encodes again. Comparing the two encodings spares the message types an
  // equality operator, and `why` puts the decoder's own reason into the failure output.
  const Bytes bytes = Encode(ClientMessage{message});
  std::string why;
  std::optional<ClientMessage> back = DecodeClientMessage(bytes, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(Encode(*back), bytes);
  // Equal bytes do not tell which C++ type was decoded, so the alternative is checked as well.
  EXPECT_TRUE(std::holds_alternative<M>(*back));
}
// The same check for the other direction, which has its own variant and its own decode function.
template <class M>
void ExpectServerRoundTrip(const M& message) {
  const Bytes bytes = Encode(ServerMessage{message});
  std::string why;
  std::optional<ServerMessage> back = DecodeServerMessage(bytes, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(Encode(*back), bytes);
  EXPECT_TRUE(std::holds_alternative<M>(*back));
}

// The kinds are listed by hand, so a new client message is covered once a line for it is added
// here.
TEST(RoomCodec, EveryClientKindRoundTrips) {
  ExpectClientRoundTrip(Hello{.protocolVersion = 1, .ticket = "t", .resumeToken = "r"});
  ExpectClientRoundTrip(JoinLobby{});
  ExpectClientRoundTrip(LeaveLobby{});
  ExpectClientRoundTrip(CreateRoom{.name = "room1",
                                   .maxPlayers = 10,
                                   .open = false,
                                   .visible = true,
                                   .properties = EveryValueType(),
                                   .listedKeys = {"s", "i"}});
  ExpectClientRoundTrip(JoinRoom{.name = "room1", .password = "pw"});
  ExpectClientRoundTrip(LeaveRoom{.keepSeat = true});
  ExpectClientRoundTrip(SetPlayerProperties{.targetActor = 2, .properties = EveryValueType()});
  ExpectClientRoundTrip(SetRoomProperties{.properties = EveryValueType()});
  ExpectClientRoundTrip(SetRoomOpen{.open = false});
  ExpectClientRoundTrip(LoadScene{.sceneIndex = 2});
  ExpectClientRoundTrip(InstantiateVehicle{
      .resourcePath = "Vehicles/Cars/suv/2", .position = {1, 2, 3}, .rotation = {0, 0, 0, 1}});
  ExpectClientRoundTrip(DestroyObject{.objectId = 9});
  ExpectClientRoundTrip(SendVehicleState{.objectId = 9, .state = SomeState()});
  ExpectClientRoundTrip(RemoteCall{.method = "SendChat", .arguments = {std::string("hi")}});
  // 2^40 does not fit in 32 bits, so a time cut down to 32 bits would come back as 0 and fail.
  ExpectClientRoundTrip(Ping{.clientTimeMicros = 1ull << 40});
}

// Also listed by hand. `player` and `object` are shared by the messages that nest them, so their
// fields are tested both inside lists and on their own.
TEST(RoomCodec, EveryServerKindRoundTrips) {
  const PlayerInfo player{.actor = 1, .nickname = "Rider12", .properties = EveryValueType()};
  const ObjectInfo object{.objectId = 4, .ownerActor = 1, .resourcePath = "Vehicles/Cars/suv/1"};
  ExpectServerRoundTrip(Welcome{.instanceId = "abc",
                                .playerId = "p1",
                                .nickname = "Rider12",
                                .resumeToken = "r",
                                .resumed = true});
  ExpectServerRoundTrip(HelloRefused{.cause = 2, .message = "no"});
  ExpectServerRoundTrip(LobbyJoined{});
  ExpectServerRoundTrip(
      RoomListUpdate{.rooms = {RoomListing{.name = "room1",
                                           .playerCount = 3,
                                           .maxPlayers = 10,
                                           .removed = true,
                                           .listedProperties = EveryValueType()}}});
  // The most deeply nested message here: a property table of its own, then players that carry
  // tables in turn, then objects.
  ExpectServerRoundTrip(RoomJoined{.created = true,
                                   .name = "room1",
                                   .localActor = 1,
                                   .hostActor = 1,
                                   .maxPlayers = 15,
                                   .sceneIndex = 2,
                                   .properties = EveryValueType(),
                                   .players = {player},
                                   .objects = {object}});
  ExpectServerRoundTrip(OperationFailed{.request = 4, .code = 32766, .message = "taken"});
  ExpectServerRoundTrip(PlayerEntered{player});
  ExpectServerRoundTrip(PlayerLeft{.actor = 2, .keptSeat = true});
  ExpectServerRoundTrip(HostChanged{3});
  ExpectServerRoundTrip(PlayerPropertiesChanged{.actor = 1, .properties = EveryValueType()});
  ExpectServerRoundTrip(RoomPropertiesChanged{EveryValueType()});
  ExpectServerRoundTrip(RoomOpenChanged{false});
  ExpectServerRoundTrip(SceneLoaded{2});
  ExpectServerRoundTrip(ObjectInstantiated{object});
  ExpectServerRoundTrip(ObjectDestroyed{4});
  ExpectServerRoundTrip(
      VehicleStates{.tick = 7, .serverTimeMicros = 99, .states = {ObjectState{4, SomeState()}}});
  ExpectServerRoundTrip(
      RemoteCallRelayed{.senderActor = 1, .method = "SendChat", .arguments = {std::string("hi")}});
  ExpectServerRoundTrip(Pong{.clientTimeMicros = 1, .serverTimeMicros = 2});
  ExpectServerRoundTrip(LeftRoom{});
}

// Complements the round trips, which compare bytes: std::get throws if a value comes back as
// another type, such as an integer read as a float.
TEST(RoomCodec, ValuesKeepTheirTypes) {
  const Bytes bytes = Encode(ClientMessage{SetRoomProperties{EveryValueType()}});
  auto back = DecodeClientMessage(bytes);
  ASSERT_TRUE(back);
  const PropertyTable& table = std::get<SetRoomProperties>(*back).properties;
  EXPECT_EQ(std::get<std::int32_t>(table.at("i")), -7);
  EXPECT_EQ(std::get<float>(table.at("f")), 0.5f);
  // Exact comparison is right even for 0.1f, which has no exact binary form: the same float goes
  // in and must come out.
  EXPECT_EQ(std::get<Vec3>(table.at("v")), (Vec3{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(table.at("bytes")).size(), 3u);
}

// Writes msgpack directly instead of going through Encode, so tests can build messages that Encode
// has no way to express. The bytes are copied out because the buffer frees its memory on return.
Bytes Pack(const auto& build) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  build(packer);
  const auto* p = reinterpret_cast<const std::uint8_t*>(buffer.data());
  return Bytes(p, p + buffer.size());
}

// Old decoders meet new fields and new decoders meet old messages.
TEST(RoomCodec, FieldsGrowAtTheEnd) {
  // Four elements: the kind, the two fields JoinRoom has today and one more. The decoder must step
  // over the extra 42 and still read the password.
  const Bytes longer = Pack([](auto& p) {
    p.pack_array(4);
    p.pack(ClientKind<JoinRoom>()), p.pack(std::string("room1")), p.pack(std::string("pw"));
    p.pack(42);  // a field a later version adds
  });
  auto join = DecodeClientMessage(longer);
  ASSERT_TRUE(join);
  EXPECT_EQ(std::get<JoinRoom>(*join).password, "pw");

  // Two elements, the kind and the name. The password is left out altogether, and the message must
  // still decode.
  const Bytes shorter = Pack([](auto& p) {
    p.pack_array(2);
    p.pack(ClientKind<JoinRoom>()), p.pack(std::string("room1"));
  });
  auto old = DecodeClientMessage(shorter);
  ASSERT_TRUE(old);
  EXPECT_EQ(std::get<JoinRoom>(*old).password, "");
}

// One bad message and the label printed when a decoder accepts it; used by both tables below.
struct Hostile {
  const char* what;
  Bytes bytes;
};

// Every case goes through both decoders. The three that claim billions of elements or bytes are
// five to seven bytes long, so a decoder that reserved room for the claimed size before looking at
// what is there would ask for gigabytes.
TEST(RoomCodec, HostileInputIsRefusedBothWays) {
  const std::vector<Hostile> cases = {
      {"empty", {}},
      {"not an array", Pack([](auto& p) { p.pack(7); })},
      {"empty array", Pack([](auto& p) { p.pack_array(0); })},
      {"kind zero", Pack([](auto& p) { p.pack_array(1), p.pack(0); })},
      {"unknown kind", Pack([](auto& p) { p.pack_array(1), p.pack(5000); })},
      {"negative kind", Pack([](auto& p) { p.pack_array(1), p.pack(-1); })},
      {"array claiming 2^32 elements", {0xdd, 0xff, 0xff, 0xff, 0xff}},
      {"string claiming 4 GiB", {0x91, 0xdb, 0xff, 0xff, 0xff, 0xff}},
      {"map claiming 2^32 entries", {0x92, 0x01, 0xdf, 0xff, 0xff, 0xff, 0xff}},
      {"ext value", {0x91, 0xd4, 0x01, 0x00}},
      {"nested too deep", Bytes(40, 0x91)},
      {"trailing bytes",
       [] {
         // Starts from a message that is valid for the client decoder, so there the one byte left
         // over is the sole reason to refuse it.
         Bytes b = Encode(ClientMessage{Ping{}});
         b.push_back(0);
         return b;
       }()},
      {"too large", Bytes(kMaxMessageBytes + 1, 0)},
  };
  for (const Hostile& c : cases) {
    // Declared inside the loop so that a reason left by one case cannot satisfy the check of the
    // next.
    std::string why;
    EXPECT_FALSE(DecodeClientMessage(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    // The reason is optional: this call passes no string to put it in.
    EXPECT_FALSE(DecodeServerMessage(c.bytes)) << c.what;
  }
}

// Here the msgpack itself is well formed and the fault lies in a field's type or range, which is
// found when the fields are read rather than when the bytes are parsed.
TEST(RoomCodec, WrongFieldTypesAreRefused) {
  const std::vector<Hostile> cases = {
      {"hello version as string", Pack([](auto& p) {
         // The text "1" must not be converted into the number 1.
         p.pack_array(3), p.pack(1), p.pack(std::string("1")), p.pack(std::string("t"));
       })},
      {"join name as integer",
       Pack([](auto& p) { p.pack_array(2), p.pack(ClientKind<JoinRoom>()), p.pack(5); })},
      {"actor beyond int32", Pack([](auto& p) {
         // 2^40 is a valid msgpack integer but too big for the int32 actor; it must be refused
         // rather than cut down to 0. The empty map after it is a valid property table, so the
         // actor is the one thing wrong.
         p.pack_array(3), p.pack(ClientKind<SetPlayerProperties>()), p.pack(1ll << 40);
         p.pack_map(0);
       })},
      {"vector of two", Pack([](auto& p) {
         // A Vec3 has three floats. Two must be refused, not filled up with a zero.
         p.pack_array(2), p.pack(ClientKind<SetRoomProperties>()), p.pack_map(1);
         p.pack(std::string("c")), p.pack_array(2), p.pack(1.0f), p.pack(1.0f);
       })},
      {"property value nil", Pack([](auto& p) {
         p.pack_array(2), p.pack(ClientKind<SetRoomProperties>()), p.pack_map(1);
         p.pack(std::string("c")), p.pack_nil();
       })},
      {"map key not a string", Pack([](auto& p) {
         // The value 1 would be fine as an integer property; the key is what is wrong.
         p.pack_array(2), p.pack(ClientKind<SetRoomProperties>()), p.pack_map(1);
         p.pack(1), p.pack(1);
       })},
  };
  for (const Hostile& c : cases) EXPECT_FALSE(DecodeClientMessage(c.bytes)) << c.what;
}

// Ties two limits together: the largest decal plus the bytes around it, such as kind, actor and
// key, must stay within kMaxMessageBytes. Raising the decal limit alone can break this.
TEST(RoomCodec, AWholeDecalFitsInAMessage) {
  SetPlayerProperties update{.targetActor = 1};
  // Filler that is no PNG: the codec carries the bytes without looking at the picture.
  update.properties["BodyDecale"] = std::vector<std::uint8_t>(kMaxDecalPngBytes, 7);
  const Bytes bytes = Encode(ClientMessage{update});
  EXPECT_LE(bytes.size(), kMaxMessageBytes);
  EXPECT_TRUE(DecodeClientMessage(bytes));
}

}  // namespace
