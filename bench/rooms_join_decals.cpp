// How long a full room of 15 takes to come together when every player carries a decal:
// from the first join until each of the 15 knows all the others' properties, decals
// included. Each player's decal (256 KiB or 1 MiB of PNG) is published before it joins,
// as the lobby does.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "protocol/codec.h"
#include "rooms_support.h"
#include "server/rooms/protocol_client.h"
#include "server/rooms/room_service.h"

namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

constexpr int kPlayers = 15;

// A PNG header for a 1024x1024 image and filler: what the room service checks of a decal.
std::vector<std::uint8_t> Decal(int seed, std::size_t bytes) {
  std::vector<std::uint8_t> png(bytes, static_cast<std::uint8_t>(seed));
  const std::uint8_t header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    4,    0,    0, 0, 4, 0};
  std::copy(std::begin(header), std::end(header), png.begin());
  return png;
}

// Players known to `client` that carry a decal, itself included.
struct View {
  std::map<std::int32_t, bool> decal;
  void Note(std::int32_t actor, const PropertyTable& p) {
    if (p.count("BodyDecale")) decal[actor] = true;
  }
  int complete() const {
    int n = 0;
    for (const auto& [actor, has] : decal) n += has;
    return n;
  }
};

void BM_FifteenJoinWithDecals(benchmark::State& state) {
  const std::size_t decalBytes = static_cast<std::size_t>(state.range(0)) << 10;
  rooms_bench::BotTickets tickets;
  server::rooms::RoomService service({.address = "127.0.0.1", .port = 0, .tickets = tickets});
  std::string why;
  if (!service.Start(&why)) return state.SkipWithError(why.c_str());
  std::jthread thread([&](std::stop_token stop) { service.Run(stop); });
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<ProtocolClient>> players;
    for (int i = 0; i < kPlayers; ++i) {
      auto c = std::make_unique<ProtocolClient>();
      if (!c->Connect("127.0.0.1", service.port()) ||
          !c->Hello("bot:" + std::to_string(round * 100 + i)))
        return state.SkipWithError("a player could not connect");
      c->Send(SetPlayerProperties{.properties = {{"BodyDecale", Decal(i, decalBytes)}}});
      players.push_back(std::move(c));
    }
    const std::string room = "join" + std::to_string(round++);
    state.ResumeTiming();
    players[0]->Send(CreateRoom{.name = room, .maxPlayers = kPlayers});
    std::vector<View> views(kPlayers);
    auto absorb = [&](int i) {
      auto& inbox = players[i]->inbox();
      while (!inbox.empty()) {
        ServerMessage m = std::move(inbox.front());
        inbox.pop_front();
        if (auto* j = std::get_if<RoomJoined>(&m)) {
          for (const auto& p : j->players) views[i].Note(p.actor, p.properties);
          if (i == 0)
            for (int k = 1; k < kPlayers; ++k) players[k]->Send(JoinRoom{.name = room});
        } else if (auto* e = std::get_if<PlayerEntered>(&m)) {
          views[i].Note(e->player.actor, e->player.properties);
        } else if (auto* u = std::get_if<PlayerPropertiesChanged>(&m)) {
          views[i].Note(u->actor, u->properties);
        }
      }
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
      done = true;
      for (int i = 0; i < kPlayers; ++i) {
        players[i]->Pump(1);
        absorb(i);
        done = done && views[i].complete() == kPlayers;
      }
    }
    if (!done) return state.SkipWithError("the room never came together");
    state.PauseTiming();
    players.clear();
    state.ResumeTiming();
  }
  state.counters["players"] = kPlayers;
  state.counters["decal_KiB"] = static_cast<double>(state.range(0));
}
// A typical garage decal, and a large one.
BENCHMARK(BM_FifteenJoinWithDecals)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
