// The command table: the docs show it, and a wrong argument count names the usage.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/world_box.h"
#include "core/store_value.h"
#include "runner/script_runner.h"
#include "script_test_support.h"

namespace {

using runner::ScriptRunner;
using ScriptCommandsTest = runner_test::ScriptTest;

// The fenced block under "## Commands" in docs/scripts.md.
std::string DocumentedCommands() {
  // A file that cannot be opened leaves `doc` empty, so the searches below find nothing and the
  // result is "".
  std::ifstream in(std::string(GRAVELON_TEST_DIR) + "/../docs/scripts.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const auto section = doc.find("## Commands");
  // The fence must be three backticks directly followed by a line break. An opening fence with a
  // language name after it would not match, and the search would run on to a later fence.
  const auto open = doc.find("```\n", section);
  const auto close = doc.find("```\n", open + 4);
  // The checks can wait until here because a search that starts from npos finds nothing, and a
  // missing opening fence is caught by its own test whatever `close` holds.
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos)
    return "";
  // Skips the 4 characters of the opening fence and keeps the line break before the closing one,
  // so the text ends in a newline as the help output must.
  return doc.substr(open + 4, close - open - 4);
}

// The comparison is byte for byte: order, spacing and line breaks in the docs count too.
TEST(ScriptCommands, TheDocsListExactlyTheCommandTable) {
  std::ostringstream help;
  ScriptRunner::PrintHelp(help);
  EXPECT_EQ(DocumentedCommands(), help.str())
      << "docs/scripts.md and `gravelon --script-help` disagree";
}

// The words a line of this command starts with: "expect text".
std::string Head(const ScriptRunner::Command& c) {
  std::string head(c.name);
  if (!c.subcommand.empty()) head += " " + std::string(c.subcommand);
  return head;
}

TEST_F(ScriptCommandsTest, AWrongArgumentCountIsAScriptErrorShowingTheUsage) {
  for (const ScriptRunner::Command& c : ScriptRunner::Commands()) {
    // One argument too many, and one too few where that is possible: a command taking 1 to 2
    // arguments is tried with 3 and with 0. With a minimum of 0, subtracting 1 would turn into a
    // huge std::size_t and the loop below would not end in practice.
    std::vector<std::size_t> counts = {c.maxArgs + 1};
    if (c.minArgs > 0) counts.push_back(c.minArgs - 1);
    for (std::size_t n : counts) {
      std::string line = Head(c);
      for (std::size_t i = 0; i < n; ++i) line += " \"x\"";
      // Run gives -1 for text that does not parse, so 2 also shows that the line parsed and was
      // refused when played.
      EXPECT_EQ(Run(line), 2) << line;
      EXPECT_NE(err.str().find("usage: " + std::string(c.usage)), std::string::npos) << line << "\n"
                                                                                     << err.str();
    }
  }
}

TEST_F(ScriptCommandsTest, TeleportRefusesPlacesOutsideTheWorldShowingTheUsage) {
  const content::WorldBox& world = content::GameWorldBox();
  auto at = [](float x, float y, float z) {
    return "teleport Canvas " + gravelon::FormatFloat(x) + " " + gravelon::FormatFloat(y) + " " +
           gravelon::FormatFloat(z);
  };
  struct Case {
    std::string line;
    bool accepted;
  };
  // NaN needs its own case, since every ordered comparison with it is false and a plain "below min
  // or above max" test would let it pass. The six `at` lines that are refused each step one unit
  // past a single face of the box, with the other coordinates at 0.
  const Case cases[] = {
      {"teleport Canvas 1e30 1e30 1e30", false},
      {"teleport Canvas 0 -1e30 0", false},
      {"teleport Canvas nan 0 0", false},
      {"teleport Canvas 0 inf 0", false},
      {"teleport Canvas 0 0 -inf", false},
      {at(world.max.x + 1, 0, 0), false},
      {at(world.min.x - 1, 0, 0), false},
      {at(0, world.max.y + 1, 0), false},
      {at(0, world.min.y - 1, 0), false},
      {at(0, 0, world.max.z + 1), false},
      {at(0, 0, world.min.z - 1), false},
      {"teleport Canvas 0 0.3 0", true},           // the city's centre
      {"teleport Canvas 2000 0.3 1500 90", true},  // the test track's straight
      {at(world.max.x - 1, world.min.y + 1, world.min.z + 1), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.accepted ? 0 : 2) << c.line << "\n" << err.str();
    // Checks both directions at once: a refused line must show the usage, and an accepted one must
    // not.
    EXPECT_EQ(err.str().find("usage: teleport PATH X Y Z [YAW]") != std::string::npos, !c.accepted)
        << c.line << "\n"
        << err.str();
  }
}

TEST_F(ScriptCommandsTest, AnUnknownCommandListsTheCommands) {
  struct Case {
    const char* line;
    const char* listed;  // a usage the message shows
  };
  // The last three begin with a real command name but have a missing or unknown second word; they
  // too must list usages.
  const Case cases[] = {
      {"fly away", "until-scene N [T]"},
      {"expect", "expect children PATH N"},
      {"expect colour A 1", "expect value PATH V"},
      {"dump", "dump profile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), 2) << c.line;
    EXPECT_NE(err.str().find(c.listed), std::string::npos) << c.line << "\n" << err.str();
  }
}

}  // namespace
