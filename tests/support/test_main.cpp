// The unit tests' main: GoogleTest, plus a check after each test that it logged no error
// line it did not announce with ExpectErrorLog().
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/log.h"
#include "support/expected_errors.h"

namespace testsupport {
namespace {

bool errorsExpected = false;

class ErrorLogCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    errorsExpected = false;
    before_ = engine::log::ErrorsLogged();
  }
  void OnTestEnd(const testing::TestInfo& test) override {
    const std::uint64_t logged = engine::log::ErrorsLogged() - before_;
    if (logged == 0 || errorsExpected || test.result()->Skipped()) return;
    // Reported here, after the test body, as a failure of this test.
    ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " logged " << logged
                  << " error line(s) it did not expect (call ExpectErrorLog() first if it "
                     "tests a failure)";
  }
  std::uint64_t before_ = 0;
};

}  // namespace

void ExpectErrorLog() { errorsExpected = true; }

}  // namespace testsupport

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new testsupport::ErrorLogCheck);
  return RUN_ALL_TESTS();
}
