#pragma once
// The accounts and cloud-save server, runnable in its own program or inside the game:
// opens the data folder, binds, and serves on threads of its own until stopped.
#include <memory>
#include <string>

#include "server/clock.h"
#include "server/config/server_config.h"
#include "server/identity_providers.h"
#include "server/result.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace server {

struct ServerOptions {
  ServerConfig config;
  // Borrowed; outlives the server. Null: Google and Play Games answer "not configured".
  IdentityProviders* identity = nullptr;
  Clock clock = SystemNowMs;
};

class Gravelond {
 public:
  // Listening when it returns; the error says why it could not start.
  static Result<std::unique_ptr<Gravelond>> Start(ServerOptions options);
  ~Gravelond();  // stops and waits for the request threads

  int port() const;  // the bound port (useful with port 0)
  const std::string& instanceId() const;
  bool tls() const;
  // The key room servers verify tickets with; lives as long as the server.
  EVP_PKEY& ticketKey() const;
  // The UDP port of the room service beside this server, which room tickets name.
  void SetRoomPort(int port);
  void Stop();

  struct Parts;

 private:
  explicit Gravelond(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace server
