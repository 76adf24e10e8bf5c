/*
 * Forwards the calls to the runner::Session it owns.
 */
#include "support/game_session.h"

#include "runner/session.h"

namespace gravelon::testing {

GameSession::GameSession(const std::filesystem::path& dataDir, std::uint32_t seed)
    : session_(std::make_unique<runner::Session>(runner::SessionOptions{dataDir, seed, true})) {}

// Defined here because unique_ptr can delete a Session only where its type is complete; the header
// just forward-declares it.
GameSession::~GameSession() = default;

engine::Engine& GameSession::engine() { return session_->engine(); }

void GameSession::Tick(float dt) { session_->Tick(dt); }

void GameSession::Quit() { session_->Quit(); }

}  // namespace gravelon::testing
