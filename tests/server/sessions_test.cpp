// Session tokens: 30 days, extended when used, revoked at sign-out.
#include <gtest/gtest.h>

#include <fstream>

#include "server/accounts/account_service.h"
#include "server/test_server.h"

namespace server::testing {
namespace {

// The ll suffix keeps the product in 64 bits. One day is 86,400,000 ms, and the 31 days used below
// are 2,678,400,000 ms, more than a 32-bit int can hold.
constexpr std::int64_t kDayMs = 24ll * 3600 * 1000;

class SessionTest : public ServerFixture {};

TEST_F(SessionTest, ATokenOutlivesThirtyDaysOnlyWhenUsed) {
  const Session used = SignInAnonymously("used");
  const Session idle = SignInAnonymously("idle");
  AdvanceClock(20 * kDayMs);
  // This read is itself the use that extends the session: from day 20 it now runs to day 50, while
  // the idle one still ends on day 30.
  EXPECT_EQ(Get("/v1/me", used.token)->status, 200);
  AdvanceClock(11 * kDayMs);  // 31 days after both sign-ins, 11 after the last use
  EXPECT_EQ(Get("/v1/me", used.token)->status, 200);
  auto expired = Get("/v1/me", idle.token);
  EXPECT_EQ(expired->status, 401);
  EXPECT_EQ(ErrorCodeOf(expired), "unauthorized");
  // The read on day 31 carried the session to day 61, and the clock now stands at day 62, so even
  // a token that was used does expire.
  AdvanceClock(31 * kDayMs);
  EXPECT_EQ(Get("/v1/me", used.token)->status, 401);
}

TEST_F(SessionTest, SignOutRevokesThatTokenOnly) {
  const Session first = SignInAnonymously("phone");
  // The same device tag gives the same player a second session with its own token, which must
  // survive the first one's sign-out.
  const Session second = SignInAnonymously("phone");
  auto out = Post("/v1/sign-out", nullptr, first.token);
  EXPECT_EQ(out->status, 204);
  EXPECT_EQ(Get("/v1/me", first.token)->status, 401);
  EXPECT_EQ(Get("/v1/me", second.token)->status, 200);
  // The device still signs in to the same player afterwards.
  EXPECT_EQ(SignInAnonymously("phone").playerId, first.playerId);
}

TEST_F(SessionTest, MissingAndForgedTokensAreRefused) {
  const Session real = SignInAnonymously("phone");
  std::string altered = real.token;
  // Picking the replacement by the current character guarantees a change, and the token keeps its
  // length.
  altered[0] = altered[0] == 'A' ? 'B' : 'A';
  // The empty string stands for a missing token, because the fixture then sends no Authorization
  // header at all.
  for (const std::string& token : {std::string(), std::string("garbage"), altered}) {
    EXPECT_EQ(Get("/v1/me", token)->status, 401) << token;
  }
  // Even a valid token is refused when the "Bearer " prefix is absent.
  auto noBearer = client_->Get("/v1/me", {{"Authorization", real.token}});
  EXPECT_EQ(noBearer->status, 401);
}

TEST_F(SessionTest, TokensAreNotStoredInTheDatabase) {
  const Session session = SignInAnonymously("phone");
  // The server is stopped first so that it is no longer writing while the files are read.
  server_->Stop();
  std::ifstream database(dataDir_ / "gravelond.sqlite3", std::ios::binary);
  // SQLite can hold committed pages in the write-ahead log before they reach the main file, so
  // both are searched.
  std::ifstream log(dataDir_ / "gravelond.sqlite3-wal", std::ios::binary);
  const std::string bytes = std::string(std::istreambuf_iterator<char>(database), {}) +
                            std::string(std::istreambuf_iterator<char>(log), {});
  EXPECT_EQ(bytes.find(session.token), std::string::npos);
  EXPECT_EQ(bytes.find(Credential("phone")), std::string::npos);
}

}  // namespace
}  // namespace server::testing
