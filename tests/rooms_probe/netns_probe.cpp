// The two ends of the network-fault tests, run in network namespaces by
// tests/rooms/netns/fault-test.sh:
//   netns_probe serve ADDRESS PORT          a room service with test tickets
//   netns_probe sync ADDRESS PORT           three players join, chat and drive
//   netns_probe misbehave ADDRESS PORT      the same while a flooder and a garbage
//                                           sender are disconnected
//   netns_probe restart ADDRESS PORT READY  creates a room, touches READY, sees the
//                                           server die, and creates a room again
// Exits 0 when what it checks holds, 1 with a line on stderr when not.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "protocol/client_messages.h"
#include "protocol/server_messages.h"
#include "rooms/fake_tickets.h"
#include "server/rooms/protocol_client.h"
#include "server/rooms/room_service.h"

namespace {

using namespace protocol;
using server::rooms::ProtocolClient;
using Clock = std::chrono::steady_clock;

// Under 100 ms each way and 5% loss a reliable message may need a few resends.
constexpr std::uint32_t kWaitMs = 8000;
// The clients' ENet timeout: short, so that a dead server is noticed within the test.
constexpr std::uint32_t kClientTimeoutMs = 5000;

std::string address;
std::uint16_t port = 0;
int ticketCounter = 0;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "netns_probe: %s\n", what.c_str());
  std::exit(1);
}

std::unique_ptr<ProtocolClient> Player(const std::string& id) {
  auto c = std::make_unique<ProtocolClient>(kClientTimeoutMs);
  if (!c->Connect(address, port, kWaitMs)) Fail(id + " could not connect");
  if (!c->Hello("ticket:" + id + ":" + id + "#" + std::to_string(++ticketCounter), kWaitMs))
    Fail(id + " was not welcomed");
  return c;
}

// Pumps every client while waiting on one, as a game's frame loop would.
template <class T>
std::optional<T> Await(std::vector<ProtocolClient*> all, ProtocolClient& on,
                       std::function<bool(const T&)> match = nullptr,
                       std::uint32_t waitMs = kWaitMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  while (Clock::now() < deadline) {
    for (ProtocolClient* c : all)
      if (c != &on) c->Pump(0);
    if (auto m = on.WaitFor<T>(10, match)) return m;
  }
  return std::nullopt;
}

struct Room {
  std::vector<std::unique_ptr<ProtocolClient>> players;
  std::vector<std::int32_t> actors;
  std::vector<std::uint32_t> vehicles;
  std::vector<ProtocolClient*> all() const {
    std::vector<ProtocolClient*> out;
    for (auto& p : players) out.push_back(p.get());
    return out;
  }
};

Room MakeRoom(const std::string& name, int size) {
  Room room;
  for (int i = 0; i < size; ++i) {
    room.players.push_back(Player(name + "-p" + std::to_string(i)));
    ProtocolClient& p = *room.players.back();
    if (i == 0)
      p.Send(CreateRoom{.name = name});
    else
      p.Send(JoinRoom{.name = name});
    auto joined = Await<RoomJoined>(room.all(), p);
    if (!joined) Fail(name + ": player " + std::to_string(i) + " did not join");
    room.actors.push_back(joined->localActor);
  }
  for (int i = 0; i < size; ++i) {
    ProtocolClient& p = *room.players[i];
    const std::int32_t actor = room.actors[i];
    p.Send(InstantiateVehicle{.resourcePath = "Vehicles/Cars/classic/1",
                              .position = {float(i) * 5, 1, 0}});
    auto made = Await<ObjectInstantiated>(room.all(), p, [actor](const ObjectInstantiated& m) {
      return m.object.ownerActor == actor;
    });
    if (!made) Fail(name + ": a vehicle was not created");
    room.vehicles.push_back(made->object.objectId);
  }
  return room;
}

// Chat from the first player reaches the last, and every vehicle's state reaches the
// last player while all of them drive for two seconds at 20 Hz.
void ExpectChatAndSync(Room& room, const std::string& line) {
  room.players.front()->Send(RemoteCall{.method = "SendChat", .arguments = {line}});
  auto chat = Await<RemoteCallRelayed>(
      room.all(), *room.players.back(),
      [&](const RemoteCallRelayed& m) { return std::get<std::string>(m.arguments.at(0)) == line; });
  if (!chat) Fail("chat \"" + line + "\" did not arrive");
  if (chat->senderActor != room.actors.front()) Fail("chat arrived with the wrong sender");

  std::set<std::uint32_t> seen;
  ProtocolClient& watcher = *room.players.back();
  watcher.onVehicleStates = [&](const VehicleStates& bundle) {
    for (const ObjectState& s : bundle.states) seen.insert(s.objectId);
  };
  const auto end = Clock::now() + std::chrono::seconds(2);
  for (int frame = 0; Clock::now() < end; ++frame) {
    for (std::size_t i = 0; i < room.players.size(); ++i) {
      const float x = float(i) * 5 + float(frame) * 0.5f;
      room.players[i]->Send(SendVehicleState{room.vehicles[i], {.position = {x, 1, 0}}});
      room.players[i]->Pump(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  watcher.onVehicleStates = nullptr;
  for (std::size_t i = 0; i + 1 < room.vehicles.size(); ++i)
    if (!seen.contains(room.vehicles[i])) Fail("a vehicle's state never arrived");
  for (auto& p : room.players)
    if (!p->connected()) Fail("a player lost its connection");
}

int Serve() {
  rooms_test::FakeTickets tickets;
  server::rooms::RoomService service({.address = address, .port = port, .tickets = tickets});
  std::string why;
  if (!service.Start(&why)) Fail(why);
  static std::stop_source stop;
  std::signal(SIGTERM, [](int) { stop.request_stop(); });
  std::signal(SIGINT, [](int) { stop.request_stop(); });
  service.Run(stop.get_token());
  return 0;
}

int Sync() {
  Room room = MakeRoom("sync", 3);
  ExpectChatAndSync(room, "Joinde Room");
  return 0;
}

int Misbehave() {
  Room room = MakeRoom("calm", 3);
  auto flooder = Player("flooder");
  auto garbage = Player("garbage");
  for (auto* c : {flooder.get(), garbage.get()}) {
    c->Send(JoinRoom{.name = "calm"});
    if (!Await<RoomJoined>(room.all(), *c)) Fail("a misbehaving client did not join");
  }
  for (int i = 0; i < 2000; ++i) flooder->Send(Ping{});
  const std::uint8_t junk[] = {0xc1, 0xc1, 0xc1};
  garbage->SendRaw(junk);
  for (auto* c : {flooder.get(), garbage.get()}) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (c->connected() && Clock::now() < deadline) {
      c->Pump(5);
      for (auto& p : room.players) p->Pump(0);
    }
  }
  if (flooder->connected() || flooder->disconnectCause() != DisconnectCause::kFlooding)
    Fail("the flooder was not disconnected as a flooder");
  if (garbage->connected() || garbage->disconnectCause() != DisconnectCause::kMalformedMessage)
    Fail("the garbage sender was not disconnected as malformed");
  ExpectChatAndSync(room, "still here");
  return 0;
}

int Restart(const std::string& readyFile) {
  {
    auto host = Player("survivor");
    host->Send(CreateRoom{.name = "before"});
    if (!host->WaitFor<RoomJoined>(kWaitMs)) Fail("no room before the restart");
    std::ofstream(readyFile) << "ready\n";
    if (!host->WaitForDisconnect(kClientTimeoutMs + 20000)) Fail("the dead server went unnoticed");
    std::printf("disconnected: %s\n",
                std::string(DisconnectCauseName(host->disconnectCause())).c_str());
    if (host->disconnectCause() != DisconnectCause::kTimeout)
      Fail("the disconnection came without the timeout cause");
  }
  // The script restarts the server; try again for a bounded time.
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    ProtocolClient again(kClientTimeoutMs);
    if (!again.Connect(address, port, 1000)) continue;
    if (!again.Hello("ticket:survivor:again" + std::to_string(++ticketCounter), kWaitMs)) continue;
    again.Send(CreateRoom{.name = "after"});
    if (again.WaitFor<RoomJoined>(kWaitMs)) return 0;
  }
  Fail("no room could be created after the restart");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: netns_probe serve|sync|misbehave|restart ADDRESS PORT [READY]");
  const std::string mode = argv[1];
  address = argv[2];
  port = static_cast<std::uint16_t>(std::stoi(argv[3]));
  if (mode == "serve") return Serve();
  if (mode == "sync") return Sync();
  if (mode == "misbehave") return Misbehave();
  if (mode == "restart" && argc >= 5) return Restart(argv[4]);
  Fail("unknown mode " + mode);
}
