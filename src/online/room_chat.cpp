/*
 * Carries chat lines over a remote call and keeps the player list in step with the room. Send
 * limits the rate and calls everyone, the sender included, so a player's own line appears only
 * when the call comes back to SendChat. AddLine stores lines newest first and redraws the label
 * through Transcript. Listeners are added on the first frame, and only in an online game.
 */
#include "online/room_chat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/game_clock.h"
#include "engine/template.h"
#include "online/network_client.h"

namespace gravelon {
namespace {

constexpr const char* kChatMethod = "SendChat";

// The first `count` code points of UTF-8 `text`.
std::string FirstChars(const std::string& text, std::size_t count) {
  std::size_t i = 0, chars = 0;
  while (i < text.size() && chars < count) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the character: 0xC3 shifted right by 5 is 6, so it starts
    // a two-byte one. Cutting by bytes could split a character in half.
    i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    ++chars;
  }
  // A character broken off at the end of the text can push i past the size, hence the min.
  return text.substr(0, std::min(i, text.size()));
}

const protocol::Vec3* ColorOf(const RoomPlayer& player) {
  auto it = player.properties.find("CurrentColor");
  // A missing property and one of another type both give null, which callers show as white.
  return it == player.properties.end() ? nullptr : std::get_if<protocol::Vec3>(&it->second);
}

std::string HexOf(const RoomPlayer& player) {
  const protocol::Vec3* c = ColorOf(player);
  return c ? HexColor(c->x, c->y, c->z) : "FFFFFF";
}

}  // namespace

std::string EscapeMarkup(const std::string& text) {
  // A zero-width space after each '<' keeps the tag from being read as one.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '<') out += "\u200B";
  }
  return out;
}

std::string HexColor(float r, float g, float b) {
  auto channel = [](float v) {
    // NaN and infinity become 0 before the cast, since converting NaN to int is undefined. A
    // channel of 0.5 scales to 127.5, rounds to 128 and prints as 80.
    const float scaled = std::isfinite(v) ? std::round(v * 255.0f) : 0.0f;
    return static_cast<int>(std::clamp(scaled, 0.0f, 255.0f));
  };
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", channel(r), channel(g), channel(b));
  return text;
}

void RoomChat::OnCreated() { manage = this; }

void RoomChat::OnDestroyed() {
  if (manage == this) manage = nullptr;
}

void RoomChat::OnFirstFrame() {
  // An unbound onlineMode counts as offline; returning here also means no listener is added.
  if (!onlineMode || !onlineMode()) {
    entity().SetActive(false);
    return;
  }
  if (chatRoomUI) chatRoomUI->SetActive(true);
  NetworkClient& client = NetworkClient::Get();
  client.remoteCall.AddListener(*this, [this](std::int32_t sender, const std::string& method,
                                              const std::vector<protocol::PropertyValue>& args) {
    // Other remote calls share this event, so anything but this method with exactly one string
    // argument is ignored.
    if (method != kChatMethod || args.size() != 1) return;
    if (const auto* text = std::get_if<std::string>(&args[0])) SendChat(sender, *text);
  });
  client.playerEntered.AddListener(*this, [this](const RoomPlayer&) { UpdatePlayerList(); });
  // A newcomer's colour may come after its arrival.
  client.playerPropertiesUpdate.AddListener(
      *this, [this](const RoomPlayer&, const protocol::PropertyTable&) { UpdatePlayerList(); });
  client.joinedRoom.AddListener(*this, [this] { UpdatePlayerList(); });
  client.leftRoom.AddListener(*this, [this] { UpdatePlayerList(); });
  // A departure is told here, once, from what this client last knew of the player.
  client.playerLeft.AddListener(*this, [this](const RoomPlayer& gone) {
    AddLine("<color=#" + HexOf(gone) + ">" + EscapeMarkup(gone.nickname) + "</color>", "Left Room");
    UpdatePlayerList();
  });
  lastRefill_ = engine::GameClock::wallSecondsSinceStart();
}

void RoomChat::UpdatePlayerList() {
  if (!playersList) return;
  // The list is rebuilt from nothing on every change. Clearing comes before the room check, so
  // leaving a room empties it.
  for (const auto& child : playersList->entity().children()) engine::Destroy(child.get());
  NetworkClient& client = NetworkClient::Get();
  const CurrentRoom* room = client.room();
  if (!room || !friendItem) return;
  for (const auto& [actor, player] : room->players) {
    engine::Entity& item = friendItem->Spawn(playersList);
    if (auto* image = item.Get<engine::Image>()) {
      const protocol::Vec3* c = ColorOf(player);
      image->color = c ? engine::Color{c->x, c->y, c->z, 1} : engine::Color::white();
    }
    if (auto* label = item.FindInChildren<engine::Text>())
      label->text = (actor == client.localActor() ? "(You)" : "") + EscapeMarkup(player.nickname);
  }
}

void RoomChat::SendUserMassage() {
  if (!inputMassage) return;
  if (!inputMassage->text().empty()) Send(inputMassage->text());
  inputMassage->set_text("");
}

void RoomChat::Send(const std::string& message) {
  const double now = engine::GameClock::wallSecondsSinceStart();
  // Tokens refill with time up to the burst. After three quick messages none are left: a try 0.4 s
  // later finds 0.4 and is dropped, and one at 1 s finds a full token and goes out. Dropped tries
  // keep the part already refilled.
  tokens_ = std::min<float>(kSendBurst,
                            tokens_ + static_cast<float>(now - lastRefill_) / kSendIntervalSeconds);
  lastRefill_ = now;
  if (tokens_ < 1) return;  // too fast: dropped here rather than refused by the server
  tokens_ -= 1;
  NetworkClient::Get().RemoteCallToAll(kChatMethod, {FirstChars(message, kMaxMessageChars)});
}

void RoomChat::SendChat(std::int32_t senderActor, const std::string& message) {
  NetworkClient& client = NetworkClient::Get();
  const RoomPlayer* sender = client.Player(senderActor);
  // The name and colour come from the room's player entry, so a line without one cannot be
  // labelled.
  if (!sender) return;
  const std::string name =
      sender->actor == client.localActor() ? std::string("(YOU)") : EscapeMarkup(sender->nickname);
  // The message is cut on arrival too, so the cap holds whatever length was sent.
  AddLine("<color=#" + HexOf(*sender) + ">" + name + "</color>",
          FirstChars(message, kMaxMessageChars));
}

void RoomChat::AddLine(const std::string& senderLabel, const std::string& message) {
  chatMessages.push_front({senderLabel, message});
  while (chatMessages.size() > kMaxLines) chatMessages.pop_back();
  if (chatTextMassages) chatTextMassages->text = Transcript(shownLines);
}

std::string RoomChat::Transcript(std::size_t lines) const {
  const std::size_t count = std::min(lines, chatMessages.size());
  std::string text;
  // Steps count entries in from the newest and walks back to the front: with C, B, A stored and
  // two lines asked for, it writes B and then C.
  for (auto it = std::next(chatMessages.begin(), static_cast<std::ptrdiff_t>(count));
       it != chatMessages.begin();) {
    --it;
    // The message is stored raw and escaped here; the sender label is not, because it holds the
    // colour tag and a name already escaped.
    text += it->sender + ": " + EscapeMarkup(it->message) + "\n";
  }
  return text;
}

}  // namespace gravelon
