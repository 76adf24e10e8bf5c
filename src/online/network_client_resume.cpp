// Taking a seat back after a lost link: while the room service holds the seat (its
// grace), the client fetches a fresh ticket and reconnects with the Welcome's resume
// secret, retrying with a growing pause until resumeGiveUpSeconds have passed since the
// loss. Only then, or when the service no longer knows the seat (it restarted, or the
// grace ran out), is the loss a disconnection.
#include <algorithm>

#include "engine/game_clock.h"
#include "engine/log.h"
#include "online/network_client.h"

namespace gravelon {
namespace {

using protocol::DisconnectCause;

constexpr float kFirstRetrySeconds = 0.25f;
constexpr float kLongestRetrySeconds = 4;

}  // namespace

ClientEvent NetworkClient::LinkEndEvent(DisconnectCause cause) const {
  // Only silence is worth a retry: a server that said why it ended the link meant it.
  if (cause != DisconnectCause::kTimeout || resumeGiveUpSeconds <= 0) return ClientEvent::LinkEnded;
  if (state() == ClientState::Reconnecting) {
    // The try found nobody (no ticket, no answer): another one, while time is left.
    const double left =
        resumeGiveUpSeconds - (engine::GameClock::wallSecondsSinceStart() - lostAt_) - retryDelay_;
    return left > 0 ? ClientEvent::LinkLost : ClientEvent::LinkEnded;
  }
  // A lost lobby connection has no seat to keep and is a disconnection at once.
  return room_ && !resumeToken_.empty() ? ClientEvent::LinkLost : ClientEvent::LinkEnded;
}

void NetworkClient::BeginResume() {
  engine::log::Warning("the link to the room service was lost; taking the seat back");
  // The link timed out after its silence: the give-up time counts from the silence's
  // start, as the service's grace does.
  lostAt_ = engine::GameClock::wallSecondsSinceStart() - linkTimeoutMs / 1000.0;
  retryDelay_ = kFirstRetrySeconds;
  StartSequence(ResumeDeadline(++lossCount_));
  StartSequence(ConnectSequence(++attempt_));
}

void NetworkClient::RetryResume() {
  StartSequence(RetryAfter(retryDelay_, ++attempt_));
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
}

engine::Sequence NetworkClient::RetryAfter(float seconds, std::uint64_t attempt) {
  co_await engine::WaitRealtime(seconds);
  if (attempt != attempt_ || !Apply(ClientEvent::RetryDue)) co_return;
  StartSequence(ConnectSequence(attempt));
}

engine::Sequence NetworkClient::ResumeDeadline(std::uint64_t loss) {
  co_await engine::WaitRealtime(resumeGiveUpSeconds);
  if (loss != lossCount_ || !Apply(ClientEvent::ResumeDeadline)) co_return;
  GiveUpResume(DisconnectCause::kTimeout);
}

void NetworkClient::GiveUpResume(DisconnectCause cause) {
  engine::log::Warning("the seat could not be taken back ({})",
                       protocol::DisconnectCauseName(cause));
  ++attempt_;  // a try still under way reports nothing more
  transport_.reset();
  EndLink(cause);
}

bool NetworkClient::HandleResumeWelcome(const protocol::Welcome& m) {
  // Another run of the service cannot hold this seat, whatever it answered.
  if (!m.resumed || m.instanceId != instanceId_) {
    Apply(ClientEvent::LinkEnded);
    GiveUpResume(DisconnectCause::kSeatLost);
    return false;
  }
  engine::log::Info("the seat was taken back");
  return true;
}

void NetworkClient::Reconcile(CurrentRoom fresh) {
  // The room as it was at the loss, and as the snapshot has it now: what changed in
  // between is raised as it would have been heard, so that the scene catches up.
  CurrentRoom old = std::move(*room_);
  for (auto& [actor, player] : fresh.players) {
    auto was = old.players.find(actor);
    if (was == old.players.end()) continue;
    // The snapshot leaves out decals (each follows as its own update): keep the known one.
    for (auto& [key, value] : was->second.properties) player.properties.try_emplace(key, value);
  }
  room_ = std::move(fresh);
  for (auto& [actor, player] : old.players)
    if (!room_->players.contains(actor)) playerLeft.Invoke(player);
  for (const auto& [actor, player] : room_->players) {
    auto was = old.players.find(actor);
    if (was == old.players.end()) {
      playerEntered.Invoke(player);
      continue;
    }
    protocol::PropertyTable changed;
    for (const auto& [key, value] : player.properties) {
      auto before = was->second.properties.find(key);
      if (before == was->second.properties.end() || !(before->second == value))
        changed.emplace(key, value);
    }
    if (!changed.empty()) playerPropertiesUpdate.Invoke(player, changed);
  }
  auto has = [](const std::vector<protocol::ObjectInfo>& objects, std::uint32_t id) {
    return std::any_of(objects.begin(), objects.end(),
                       [id](const protocol::ObjectInfo& o) { return o.objectId == id; });
  };
  for (const auto& object : old.objects)
    if (!has(room_->objects, object.objectId)) objectDestroyed.Invoke(object.objectId);
  // Copied: a listener may change the room's list while it is walked.
  const std::vector<protocol::ObjectInfo> objects = room_->objects;
  for (const auto& object : objects)
    if (!has(old.objects, object.objectId)) objectInstantiated.Invoke(object);
}

}  // namespace gravelon
