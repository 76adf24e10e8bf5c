#pragma once
// The room chat and player list of an online game. Every line travels as the remote call
// "SendChat", relayed by the room service with the sender it stamps, so a client cannot
// speak as another. Markup in messages and names is shown as text (only the colour tag
// around a name is the game's), a message is capped at kMaxMessageChars, sending is
// rate limited (the server limits too), the chat keeps the last kMaxLines lines and the
// label shows the newest shownLines of them (as many as its panel has room for).
// Lives as long as the game scene; inactive offline.
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "engine/object.h"
#include "engine/session_resets.h"
#include "engine/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gravelon {

struct ChatMessage {
  std::string sender;
  std::string message;
};

class RoomChat : public engine::Component {
 public:
  static inline RoomChat* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("RoomChat::manage", [] { manage = nullptr; });

  static constexpr std::size_t kMaxMessageChars = 200;
  static constexpr std::size_t kMaxLines = 100;
  // Sending: a burst of kSendBurst messages, then one per kSendIntervalSeconds.
  static constexpr int kSendBurst = 3;
  static constexpr float kSendIntervalSeconds = 1;

  engine::InputField* inputMassage = nullptr;
  engine::Text* chatTextMassages = nullptr;
  engine::Transform* playersList = nullptr;
  const engine::Template* friendItem = nullptr;  // an Image and a child "Name" Text
  std::list<ChatMessage> chatMessages;           // newest first
  std::size_t shownLines = kMaxLines;
  engine::Transform* playerTarget = nullptr;
  // Bound by the scene: whether this game is online, and the chat panel to show.
  std::function<bool()> onlineMode;
  engine::Entity* chatRoomUI = nullptr;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void UpdatePlayerList();
  void SendUserMassage();
  // Sends `message` from the local player to everyone in the room (itself included).
  void Send(const std::string& message);
  // The receiver: `senderActor` as the room service stamped it (0 or gone: dropped).
  void SendChat(std::int32_t senderActor, const std::string& message);
  // The newest `lines` lines, oldest first, as the label shows them.
  std::string Transcript(std::size_t lines) const;

 private:
  void AddLine(const std::string& senderLabel, const std::string& message);
  float tokens_ = kSendBurst;
  double lastRefill_ = 0;
};

// Text shown as it is by the chat label: markup tags lose their meaning.
std::string EscapeMarkup(const std::string& text);
// "RRGGBB" of a 0..1 colour, each channel rounded and clamped.
std::string HexColor(float r, float g, float b);

}  // namespace gravelon
