#include "account/account_server.h"

#include <memory>
#include <optional>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/session_resets.h"

namespace gravelon {
namespace {

struct State {
  AccountServerSettings settings;
  AccountServer::EmbeddedServer embedded;
  std::unique_ptr<AccountClient> client;
  std::string url;      // the client's
  bool failed = false;  // no server can be used this session; not tried again
  // With no server configured: the embedded hook's answer while it is awaited, and
  // whether its last answer named a server.
  std::optional<engine::Task<std::string>> naming;
  bool named = false;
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

// Calls `then` with the task's result once it has ended: the frame loop looks at it at
// the start of each frame until then.
template <class T, class F>
void WhenEnded(engine::Task<T> task, F then) {
  if (!task.ready()) {
    engine::MainThread::Post([task, then] { WhenEnded(task, then); });
    return;
  }
  then(task.TakeResult());
}

bool MakeClient(const std::string& url) {
  auto& s = S();
  std::string error;
  auto http = platform::http::CreateHttpClient({url, s.settings.caFile}, &error);
  if (!http) {
    engine::log::Error("accounts are unavailable: {}", error);
    return false;
  }
  engine::log::Info("accounts server: {}", engine::log::Printable(url));
  s.url = url;
  s.client = std::make_unique<AccountClient>(
      std::move(http),
      AccountCredentials(engine::App::dataFolder() / AccountCredentials::kFileName));
  return true;
}

// Asks the embedded hook for a server, unless it is being asked already.
void AskEmbedded() {
  auto& s = S();
  if (!s.naming && s.embedded) s.naming = s.embedded();
}

// Takes the hook's answer once it has ended: the client for the server it named (the one
// there is when the name is the same: another game's server gone, this game's own
// started on the same port), or the reason logged.
void TakeNamed() {
  auto& s = S();
  if (!s.naming || !s.naming->ready()) return;
  auto named = s.naming->TakeResult();
  s.naming.reset();
  if (!named.ok()) {
    s.named = false;
    engine::log::Error("accounts are unavailable: {}", named.error());
    return;
  }
  s.named = (s.client && s.url == named.value()) || MakeClient(named.value());
}

void AnswerWhenNamed(engine::TaskSource<bool> answer);

// Ends `answer` with whether the client's server answers. When it does not and
// `lookAgain`, the server the hook named has failed or gone (another game's, which quit):
// the hook looks again, and the server it names then (this game's own, once the port has
// come free) is asked in its place.
void AnswerReachable(engine::TaskSource<bool> answer, bool lookAgain) {
  WhenEnded(S().client->Reachable(), [answer, lookAgain](engine::TaskResult<bool> up) mutable {
    const bool answered = up.ok() && up.value();
    if (answered || !lookAgain) {
      answer.SetResult(answered);
      return;
    }
    engine::log::Warning("the accounts server at {} does not answer: looking for one again",
                         engine::log::Printable(S().url));
    AskEmbedded();
    AnswerWhenNamed(answer);
  });
}

// Ends `answer` once the hook has answered: whether the server it named answers.
void AnswerWhenNamed(engine::TaskSource<bool> answer) {
  auto& s = S();
  if (s.naming && !s.naming->ready()) {
    engine::MainThread::Post([answer] { AnswerWhenNamed(answer); });
    return;
  }
  TakeNamed();
  if (!s.named || !s.client) {
    answer.SetResult(false);
    return;
  }
  AnswerReachable(answer, false);
}

bool Configured() { return !S().settings.server.empty(); }

}  // namespace

void AccountServer::Configure(AccountServerSettings settings, EmbeddedServer embedded) {
  auto& s = S();
  s.client.reset();
  s.url.clear();
  s.failed = false;
  s.naming.reset();
  s.named = false;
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
  if (Configured()) {
    s.failed = !MakeClient(s.settings.server);
  } else if (!s.embedded) {
    s.failed = true;
    engine::log::Error("accounts are unavailable: {}",
                       "no server is configured ([online] server in gravelon.toml)");
  } else {
    // A headless game's hook answers at once; a windowed game's look ends in a later frame.
    AskEmbedded();
    TakeNamed();
  }
  return s.client.get();
}

bool AccountServer::Usable() {
  if (Configured() || !S().embedded) return Client() != nullptr;
  return true;
}

std::string AccountServer::ClientUrl() { return S().url; }

engine::Task<bool> AccountServer::Reachable() {
  if (!engine::App::internetReachable()) return Answered(false);
  auto& s = S();
  if (Configured() || !s.embedded) {
    AccountClient* client = Client();
    if (!client) return Answered(false);
    return client->Reachable();
  }
  engine::TaskSource<bool> answer;
  if (s.client) {
    AnswerReachable(answer, true);
  } else {
    AskEmbedded();
    AnswerWhenNamed(answer);
  }
  return answer.task();
}

}  // namespace gravelon
