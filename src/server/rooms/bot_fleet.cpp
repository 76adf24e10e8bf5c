/*
 * Seats the bots one at a time with blocking waits, then drives them all from one thread in steps
 * that do not wait on the network. Vehicle states reach the shared histogram and counters through
 * a callback during Pump, while chats and refusals are counted from each bot's inbox after it.
 * Start comes first, since it sets the time origin that the due times are measured from.
 */
#include "server/rooms/bot_fleet.h"

#include <cmath>
#include <thread>

#include "protocol/codec.h"

namespace server::rooms {

using namespace protocol;
using Clock = std::chrono::steady_clock;

namespace {
// Applies to each wait separately: connecting, the hello, entering the room and getting the
// vehicle may each take up to 10 seconds.
constexpr std::uint32_t kSetupWaitMs = 10000;

std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}
}  // namespace

// One simulated player. nextState and nextChat are due times in seconds since start_, and phase is
// its angle offset on the circle.
struct BotFleet::Bot {
  std::unique_ptr<ProtocolClient> client;
  std::int32_t actor = 0;
  std::uint32_t vehicle = 0;
  double nextState = 0;
  double nextChat = 0;
  float phase = 0;
  bool wasConnected = true;
};

BotFleet::BotFleet(BotFleetConfig config) : config_(std::move(config)) {}
BotFleet::~BotFleet() = default;

bool BotFleet::Start(std::string* why) {
  start_ = Clock::now();
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  for (int i = 0; i < config_.bots; ++i) {
    auto bot = std::make_unique<Bot>();
    bot->client = std::make_unique<ProtocolClient>();
    ProtocolClient& c = *bot->client;
    if (!c.Connect(config_.address, config_.port, kSetupWaitMs))
      return fail("bot " + std::to_string(i) + " could not connect");
    if (!c.Hello(config_.ticketFor(i), kSetupWaitMs))
      return fail("bot " + std::to_string(i) + " was not welcomed");
    // Integer division groups the bots: with roomSize 15, bots 0 to 14 share number 0, and bot 15
    // creates number 1 because 15 % 15 is 0. Seating them in order means a room's creator has
    // entered it before the others ask to join.
    const std::string room = config_.roomPrefix + std::to_string(i / config_.roomSize);
    if (i % config_.roomSize == 0)
      c.Send(CreateRoom{.name = room, .maxPlayers = 15});
    else
      c.Send(JoinRoom{.name = room});
    auto joined = c.WaitFor<RoomJoined>(kSetupWaitMs);
    if (!joined) return fail("bot " + std::to_string(i) + " could not enter " + room);
    bot->actor = joined->localActor;
    // Neighbours are 0.37 rad apart, so 15 bots in a row span 14 * 0.37 = 5.18 rad, less than a
    // full circle, and no two share a position.
    bot->phase = static_cast<float>(i) * 0.37f;
    c.Send(InstantiateVehicle{.resourcePath = "Vehicles/Cars/classic/1", .position = {0, 1, 0}});
    const std::int32_t actor = bot->actor;
    // Matching on the owner keeps another player's vehicle from being taken for this bot's own.
    auto made = c.WaitFor<ObjectInstantiated>(kSetupWaitMs, [actor](const ObjectInstantiated& m) {
      return m.object.ownerActor == actor;
    });
    if (!made) return fail("bot " + std::to_string(i) + " got no vehicle");
    bot->vehicle = made->object.objectId;
    c.inbox().clear();
    // The callback holds this fleet's address, so the fleet has to stay in place while its clients
    // are pumped.
    c.onVehicleStates = [this](const VehicleStates& bundle) {
      const std::int64_t latency = NowMicros() - static_cast<std::int64_t>(bundle.serverTimeMicros);
      latency_.Add(latency);
      counters_.statesReceived += bundle.states.size();
    };
    // Spread the bots' sends over the tick instead of bunching them.
    bot->nextState = static_cast<double>(i % 50) / 1000.0;
    // The first chat falls between one and just under two intervals: at 5 seconds, bot 0 is due at
    // 5.0 and bot 96 at about 9.95.
    bot->nextChat = config_.chatEverySeconds * (1.0 + static_cast<double>(i % 97) / 97.0);
    bots_.push_back(std::move(bot));
    // Keep the earlier bots answered while the later ones connect.
    if (i % 16 == 15)
      for (auto& b : bots_) b->client->Pump(0);
  }
  return true;
}

void BotFleet::Drive(Bot& bot, double now) {
  ProtocolClient& c = *bot.client;
  if (now >= bot.nextState) {
    // Counted from the previous due time, not from now, so small delays do not lower the rate: at
    // 20 Hz a state due at 1.00 but sent at 1.01 is followed by one due at 1.05.
    bot.nextState += 1.0 / config_.stateHz;
    // A fleet that fell behind sends at its pace again rather than in a burst.
    if (now - bot.nextState > 0.2) bot.nextState = now;
    // The angle grows by 0.5 rad a second, so a lap takes about 12.6 seconds at a speed of 25. The
    // velocity sent below is the derivative of the position, hence its factor of 0.5, and the
    // rotation uses t / 2 because a quaternion holds half the angle.
    const float t = static_cast<float>(now) * 0.5f + bot.phase;
    const float radius = 50;
    c.Send(SendVehicleState{
        .objectId = bot.vehicle,
        .state = {.position = {radius * std::cos(t), 1, radius * std::sin(t)},
                  .rotation = {0, std::sin(t / 2), 0, std::cos(t / 2)},
                  .velocity = {-radius * 0.5f * std::sin(t), 0, radius * 0.5f * std::cos(t)},
                  .throttle = 0.8f,
                  .senderMs = static_cast<std::uint32_t>(now * 1000)}});
    ++counters_.statesSent;
  }
  // Without the first test, an interval of 0 would be due on every step.
  if (config_.chatEverySeconds > 0 && now >= bot.nextChat) {
    bot.nextChat += config_.chatEverySeconds;
    c.Send(RemoteCall{.method = "SendChat", .arguments = {std::string("vroom")}});
    ++counters_.chatsSent;
  }
}

void BotFleet::Step() {
  const double now = std::chrono::duration<double>(Clock::now() - start_).count();
  for (auto& bot : bots_) {
    ProtocolClient& c = *bot->client;
    if (!c.connected()) {
      // wasConnected makes a lost link count once, although the bot is visited again on every
      // later step.
      if (bot->wasConnected) ++counters_.lostConnections;
      bot->wasConnected = false;
      continue;
    }
    Drive(*bot, now);
    c.Pump(0);
    for (const ServerMessage& m : c.inbox()) {
      if (std::holds_alternative<RemoteCallRelayed>(m)) ++counters_.chatsReceived;
      if (std::holds_alternative<OperationFailed>(m)) ++counters_.refusals;
    }
    c.inbox().clear();
  }
}

void BotFleet::RunFor(std::chrono::milliseconds duration, std::chrono::microseconds idle) {
  // The end is tested between steps, so a run can last longer by one step and one sleep.
  const Clock::time_point end = Clock::now() + duration;
  while (Clock::now() < end) {
    Step();
    std::this_thread::sleep_for(idle);
  }
}

BotFleetStats BotFleet::stats() const {
  BotFleetStats s = counters_;
  // These two are read from the clients at the time of the call, not accumulated in counters_. A
  // bot that lost its link still adds the bytes it had received.
  s.connected = 0;
  s.bytesReceived = 0;
  for (const auto& bot : bots_) {
    if (bot->client->connected()) ++s.connected;
    s.bytesReceived += bot->client->bytesReceived();
  }
  return s;
}

}  // namespace server::rooms
