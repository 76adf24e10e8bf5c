// The pieces of a browser sign-in below the account layer: the one-shot loopback listener,
// PKCE, and where the headless stand-in browser may go.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/main_thread.h"
#include "engine/session_resets.h"
#include "platform/http/loopback_listener.h"
#include "platform/http/pkce.h"
#include "platform/http/stand_in_browser.h"

namespace {

using platform::http::LoopbackListener;
using platform::http::LoopbackRequest;

// Runs main-thread work until the task ends or the time is up, then takes the result by calling
// await_resume by hand, since a test body is not a coroutine. A task that is not ready fails the
// test but does not stop it.
template <class T>
engine::TaskResult<T> Await(engine::Task<T> task, int seconds = 5) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!task.ready() && std::chrono::steady_clock::now() < limit) {
    engine::MainThread::RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(task.ready());
  return task.operator co_await().await_resume();
}

// %2F becomes a slash and a plus becomes a space, so "s+t" reads as "s t"; a name with no value is
// kept as empty text. Refused are an empty target, one without a leading slash, a full URL, an
// escape cut short (%4) and one that is not hexadecimal (%zz).
TEST(RequestTargetTest, SplitsAndDecodesTheRedirectsQuery) {
  auto parsed =
      platform::http::ParseRequestTarget("/cb?code=4%2F0Ab-x&state=s+t&empty=&code=again");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->path, "/cb");
  EXPECT_EQ(parsed->query.at("code"), "4/0Ab-x") << "the first of a repeated name counts";
  EXPECT_EQ(parsed->query.at("state"), "s t");
  EXPECT_EQ(parsed->query.at("empty"), "");
  for (const char* bad : {"", "cb?code=1", "http://evil/?code=1", "/?code=%4", "/?code=%zz"})
    EXPECT_FALSE(platform::http::ParseRequestTarget(bad)) << bad;
}

class LoopbackListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SessionResets::BeginSession();
    std::string error;
    listener_ = LoopbackListener::Open(&error);
    ASSERT_TRUE(listener_) << error;
  }
  // Plays the browser and blocks until it is answered or fails, so Receive has to be called first.
  // The result is false when no connection is made.
  httplib::Result Visit(const std::string& target) {
    httplib::Client browser("127.0.0.1", listener_->port());
    browser.set_connection_timeout(2);
    return browser.Get(target);
  }
  std::unique_ptr<LoopbackListener> listener_;
};

TEST_F(LoopbackListenerTest, TakesOneRequestAnswersItAndThenListensNoMore) {
  EXPECT_EQ(listener_->RedirectUri(),
            "http://127.0.0.1:" + std::to_string(listener_->port()) + "/");
  // The page is given here because the listener's worker sends it by itself: Visit gets its answer
  // before the test runs any main-thread work.
  auto task = listener_->Receive(5, "<p>done</p>");
  const auto answered = Visit("/?code=abc&state=xyz");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);
  EXPECT_EQ(answered->body, "<p>done</p>");
  auto request = Await(task);
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request.value().query.at("code"), "abc");
  EXPECT_FALSE(Visit("/?code=second")) << "a second request finds nobody listening";
  // A used listener fails a further wait instead of sitting out its 5 s.
  auto again = Await(listener_->Receive(5, ""));
  EXPECT_EQ(again.status(), engine::TaskStatus::Failed);
}

// The bad escape still uses up the one request: the browser is told 400 and the waiting task
// fails, so a sign-in does not hang until its timeout.
TEST_F(LoopbackListenerTest, AMalformedRequestEndsTheWaitWithAFailure) {
  auto task = listener_->Receive(5, "");
  const auto answered = Visit("/?code=%zz");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 400);
  EXPECT_EQ(Await(task).status(), engine::TaskStatus::Failed);
}

TEST_F(LoopbackListenerTest, WithoutABrowserTheWaitEndsAndDestroyingItStopsTheWorker) {
  // No engine runs here, so the listener's own deadline (the timeout and a grace) ends it.
  auto task = listener_->Receive(0.1f, "");
  // The 4 s leave room for the grace that follows the 0.1 s timeout.
  EXPECT_EQ(Await(task, 4).status(), engine::TaskStatus::Failed);
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  auto other = LoopbackListener::Open(&error);
  auto pending = other->Receive(60, "");
  other.reset();  // joins its worker at once, not after 60 s
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(PkceTest, TheChallengeIsTheS256OfTheVerifier) {
  // RFC 7636, appendix B.
  EXPECT_EQ(platform::http::PkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  const auto one = platform::http::MakePkcePair(), two = platform::http::MakePkcePair();
  // 32 bytes make 43 characters of unpadded base64url, which is also the shortest verifier RFC
  // 7636 allows.
  EXPECT_EQ(one.verifier.size(), 43u);
  EXPECT_NE(one.verifier, two.verifier);
  EXPECT_EQ(one.challenge, platform::http::PkceChallenge(one.verifier));
  // Only letters, digits, - and _ may occur, so the verifier needs no escaping in a URL or form.
  EXPECT_EQ(one.verifier.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
}

TEST(StandInBrowserTest, GoesToThisMachinesPlainHttpOnly) {
  struct Case {
    const char* url;
    bool loads;
  };
  const Case cases[] = {
      {"http://127.0.0.1:5000/authorize?x=1", true},
      {"http://127.0.0.1:5000", true},
      {"https://accounts.google.com/o/oauth2/v2/auth", false},
      {"http://127.0.0.1.evil.example:80/", false},
      {"http://127.0.0.1:80@evil.example/", false},
      {"http://127.0.0.1/", false},
      {"http://localhost:5000/", false},
      {"http://10.0.0.1:5000/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::http::StandInBrowserMayLoad(c.url), c.loads) << c.url;
}

}  // namespace
