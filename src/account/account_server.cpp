#include "account/account_server.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/session_resets.h"

namespace gravelon {
namespace {

struct State {
  AccountServerSettings settings;
  AccountServer::EmbeddedServer embedded;
  std::unique_ptr<AccountClient> client;
  std::string url;      // the client's
  bool failed = false;  // the client could not be made; not tried again this session
};

State& S() {
  static State state;
  return state;
}

const bool reset_ = engine::SessionResets::Add("AccountServer", [] { S() = State{}; });

engine::Task<bool> Answered(bool value) {
  engine::TaskSource<bool> source;
  source.SetResult(value);
  return source.task();
}

}  // namespace

void AccountServer::Configure(AccountServerSettings settings, EmbeddedServer embedded) {
  auto& s = S();
  s.client.reset();
  s.failed = false;
  s.settings = std::move(settings);
  s.embedded = std::move(embedded);
}

const AccountServerSettings& AccountServer::settings() { return S().settings; }

std::string AccountServer::UrlForRegion(const std::string& regionCode) {
  const auto& settings = S().settings;
  const auto it = settings.regions.find(regionCode);
  return it != settings.regions.end() ? it->second : settings.server;
}

AccountClient* AccountServer::Client() {
  auto& s = S();
  if (s.client || s.failed) return s.client.get();
  std::string url = s.settings.server, error;
  if (url.empty()) {
    if (s.embedded) {
      if (auto embedded = s.embedded(&error)) url = *embedded;
    } else {
      error = "no server is configured ([online] server in gravelon.toml)";
    }
  }
  std::unique_ptr<platform::http::HttpClient> http;
  if (!url.empty()) http = platform::http::CreateHttpClient({url, s.settings.caFile}, &error);
  if (!http) {
    s.failed = true;
    engine::log::Error("accounts are unavailable: {}", error);
    return nullptr;
  }
  engine::log::Info("accounts server: {}", engine::log::Printable(url));
  s.url = url;
  s.client = std::make_unique<AccountClient>(
      std::move(http),
      AccountCredentials(engine::App::dataFolder() / AccountCredentials::kFileName));
  return s.client.get();
}

std::string AccountServer::ClientUrl() { return S().url; }

engine::Task<bool> AccountServer::Reachable() {
  if (!engine::App::internetReachable()) return Answered(false);
  AccountClient* client = Client();
  if (!client) return Answered(false);
  return client->Reachable();
}

}  // namespace gravelon
