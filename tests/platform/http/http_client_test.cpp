// The HTTP client: which servers it accepts, and that exchanges run on its worker and
// answer on the main thread.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/main_thread.h"
#include "engine/real_time_waits.h"
#include "engine/session_resets.h"
#include "platform/http/http_client.h"

namespace {

using platform::http::CheckEndpointUrl;
using platform::http::CreateHttpClient;
using platform::http::HttpConnection;
using platform::http::Request;
using platform::http::Response;

TEST(HttpEndpointTest, TlsAnywhereAndPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool usable;
  };
  const Case cases[] = {
      {"https://accounts.gravelon.example:443", true},
      {"https://10.0.0.5:47110", true},
      {"http://127.0.0.1:47110", true},
      {"http://localhost:47110", true},
      {"http://[::1]:47110", true},
      {"http://accounts.gravelon.example", false},  // sessions in the clear
      {"http://10.0.0.5:47110", false},
      {"http://127.0.0.1.attacker.example", false},
      {"ftp://127.0.0.1", false},
      {"accounts.gravelon.example", false},
      {"https://", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!CheckEndpointUrl(c.url).has_value(), c.usable) << c.url;
}

// Gives each test a real server on the loopback address, running on its own thread, and a client
// pointed at it.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SessionResets::BeginSession();
    server_.Get("/hello", [this](const httplib::Request&, httplib::Response& r) {
      ++served_;
      r.set_content("hi", "text/plain");
    });
    // Takes whichever port is free, and binds before the thread starts so that the port is known
    // when the client's URL is built.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop(), hence the thread. The loop after it waits until the server
    // runs, so no request comes too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string error;
    client_ = CreateHttpClient({.url = "http://127.0.0.1:" + std::to_string(port_)}, &error);
    ASSERT_TRUE(client_) << error;
  }
  void TearDown() override {
    // The client goes first, while the server can still answer it. Then stop() makes the listening
    // call return, without which join() would wait forever.
    client_.reset();
    server_.stop();
    thread_.join();
  }

  // Main-thread work runs until the task ends (at most 5 s of wall time).
  template <class T>
  void Await(const engine::Task<T>& task) {
    // Running out of time is not reported here, so callers check the task themselves.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!task.ready() && std::chrono::steady_clock::now() < limit) {
      engine::MainThread::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // An exchange that keeps the worker busy until `gate` opens.
  engine::Task<int> HoldTheWorker(std::shared_future<void> gate) {
    // The gate is captured by value, so the worker's copy outlives this call. Exchanges asked for
    // afterwards queue behind this one until the test sets the promise.
    return client_->Run<int>(
        [gate](HttpConnection&, std::string&) {
          gate.wait();
          return 1;
        },
        5);
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Raised on a server thread and read by the test, hence atomic.
  std::atomic<int> served_{0};
  std::unique_ptr<platform::http::HttpClient> client_;
};

TEST_F(HttpClientTest, TheExchangeRunsOnTheWorkerAndItsAnswerWaitsForTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> onWorker{false};
  // Tells the test that the request has been answered without running main-thread work, which
  // would deliver the result too soon for the check below.
  std::promise<void> sent;
  auto task = client_->Run<Response>(
      [&](HttpConnection& connection, std::string&) {
        onWorker = std::this_thread::get_id() != mainThread;
        Response response = connection.Send(Request{.path = "/hello"});
        sent.set_value();
        return response;
      },
      5);
  sent.get_future().wait();
  // Leaves the worker time to post its answer, so a task that is still not ready is waiting for
  // the main thread and not for the worker.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(task.ready()) << "an answer is set only when the main thread runs posted work";
  Await(task);
  ASSERT_TRUE(task.ready());
  auto result = task.operator co_await().await_resume();  // as co_await gives it
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(result.value().status, 200);
  EXPECT_EQ(result.value().body, "hi");
}

TEST_F(HttpClientTest, AFailureTheExchangeReportsFailsTheTask) {
  auto task = client_->Run<int>(
      [](HttpConnection&, std::string& failure) {
        // Filling in this text is what fails the task; the returned 0 does not make it a success.
        failure = "the server said no";
        return 0;
      },
      5);
  Await(task);
  EXPECT_EQ(task.status(), engine::TaskStatus::Failed);
}

TEST_F(HttpClientTest, AnExchangeCancelledWhileQueuedNeverRuns) {
  std::promise<void> release;
  auto gate = release.get_future().share();
  auto blocker = HoldTheWorker(gate);
  std::atomic<bool> ran{false};
  {
    // The worker is still held at the gate, so this exchange is certain to be in the queue when it
    // is cancelled.
    auto queued = client_->Run<int>(
        [&ran](HttpConnection& connection, std::string&) {
          ran = true;
          connection.Send(Request{.path = "/hello"});
          return 2;
        },
        5);
    queued.Cancel();
  }
  release.set_value();
  Await(blocker);
  // Gives the worker time to come to the cancelled exchange, so that running it by mistake would
  // show in the flag and in the server's count.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ran);
  EXPECT_EQ(served_, 0);
}

// What lets the tests' frames run ahead of the wall clock: the game waits on real time
// from the ask until the worker has run the exchange or passed it by.
TEST_F(HttpClientTest, AnExchangeIsWaitedOnInRealTimeUntilTheWorkerIsDoneWithIt) {
  EXPECT_FALSE(engine::WaitingOnRealTime());
  std::promise<void> release;
  auto gate = release.get_future().share();
  auto blocker = HoldTheWorker(gate);
  // Queued behind the blocker and cancelled at once. The wait may end only when the worker has
  // passed this one by too, not as soon as the blocker has answered.
  auto cancelled = client_->Run<int>([](HttpConnection&, std::string&) { return 2; }, 5);
  cancelled.Cancel();
  EXPECT_TRUE(engine::WaitingOnRealTime());
  release.set_value();
  Await(blocker);
  ASSERT_TRUE(blocker.ready());
  // The worker lets each go once it is done with it, just after posting the answer.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polled, because the blocker's answer can arrive a moment before the worker lets go.
  while (engine::WaitingOnRealTime() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(engine::WaitingOnRealTime());
}

TEST_F(HttpClientTest, NoServerIsAnErrorOfTheResponseNotAnAnswer) {
  // Stopped before the request, so nothing listens on the port. The exchange still returns a
  // Response, so the task succeeds, and the failure is found in its transportError.
  server_.stop();
  auto task = client_->Run<Response>(
      [](HttpConnection& connection, std::string&) {
        return connection.Send(Request{.path = "/hello", .timeoutSeconds = 1});
      },
      5);
  Await(task);
  auto result = task.operator co_await().await_resume();
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.value().answered());
  EXPECT_FALSE(result.value().transportError.empty());
}

}  // namespace
