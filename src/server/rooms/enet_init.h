#pragma once
// ENet's process-wide start, done once whoever needs it first.
namespace server::rooms {
bool EnsureEnetInitialized();
}  // namespace server::rooms
