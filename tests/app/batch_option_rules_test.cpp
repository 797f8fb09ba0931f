// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the option table, walked: every option a rule names exists, and every rule, broken
// alone, is the usage error the command line gets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/batch_option_table.h"
#include "app/batch_options.h"

namespace lumaq {
namespace {

using Args = std::vector<std::string>;

// A value each option takes without complaint.
const std::map<std::string, std::string>& SampleValues() {
  // Keys are option names without the leading "--". Give looks a value up here only for an option
  // whose table entry takes one, and at() throws std::out_of_range for such an option missing from
  // this map.
  static const std::map<std::string, std::string> values = {
      {"years", "1"},
      {"trials", "1"},
      {"presses", "1"},
      {"seed", "1"},
      {"save", "o.lmq"},
      {"trajectories", "t.csv"},
      {"trials-csv", "c.csv"},
      {"summary", "s.json"},
      {"threshold", "5"},
      {"decline", "50"},
      {"plot-trajectories", "t.svg"},
      {"plot-risk", "r.svg"},
      {"plot-sweep", "p.svg"},
      {"plot-size", "800x600"},
      {"dpi", "96"},
      {"report", "r.html"},
      {"set", "added:0=1"},
      {"vary", "births:3=1"},
      {"vary-correlation", "0.5"},
      {"catastrophe", "1:0.5:0.5"},
      {"ceiling", "100"},
      {"years-csv", "y.csv"},
      {"generation-length", "5"},
      {"tolerable", "added:0-14"},
      {"max-risk", "10"},
      {"within", "10"},
      {"between", "0,10"},
      {"tolerance", "0.5"},
      {"sweep", "added:0=0,1"},
      {"sweep-csv", "w.csv"},
      {"jobs", "2"},
      {"scenario", "1"},
      {"slurm-array", "a.sh"},
      {"merge-summaries", "m.csv"},
  };
  return values;
}

// A linear search of the table by name. An unknown name throws std::out_of_range, which
// NameOptionsOfTheTable catches through EXPECT_NO_THROW and reports as a failure.
const BatchOptionEntry& Entry(const std::string& name) {
  for (const BatchOptionEntry& entry : BatchOptionTable())
    if (entry.name == name) return entry;
  throw std::out_of_range("no option --" + name);
}

// Adds --name (with its sample value) unless given already.
void Give(const std::string& name, Args& args, std::set<std::string>& given) {
  // The set makes a second Give of the same name do nothing, so an option that several rules need
  // appears only once on the command line.
  if (!given.insert(name).second) return;
  args.push_back("--" + name);
  if (Entry(name).value) args.push_back(SampleValues().at(name));
}

// Gives each option of `names`: "a+b" both.
void GiveAll(const std::string& names, Args& args, std::set<std::string>& given) {
  std::size_t start = 0;
  // For "tolerable+max-risk", the '+' at 9 gives "tolerable" and start moves to 10. No '+'
  // remains, so the call after the loop gives "max-risk"; a name with no '+' goes straight to that
  // call.
  for (std::size_t plus; (plus = names.find('+', start)) != std::string::npos; start = plus + 1)
    Give(names.substr(start, plus - start), args, given);
  Give(names.substr(start), args, given);
}

// The message ParseBatchOptions throws for `args` with a parameter file, or "" when none.
std::string UsageError(Args args) {
  // The arguments are taken by value, so the caller's copy never gets the file. Any exception
  // other than EUsage passes through to the test.
  args.push_back("a.lmq");
  try {
    ParseBatchOptions(args);
  } catch (const EUsage& e) {
    return e.what();
  }
  return "";
}

TEST(BatchOptionRules, NameOptionsOfTheTable) {
  for (const BatchOptionEntry& entry : BatchOptionTable())
    for (const BatchOptionRule& rule : entry.rules)
      for (const std::string& names : RuleNames(rule)) {
        std::size_t start = 0;
        // end starts at 0 only so the loop is entered. The last piece is cut with end at npos, so
        // substr runs to the end of the string, and the loop stops before start is used again.
        for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
          end = names.find('+', start);
          EXPECT_NO_THROW(Entry(names.substr(start, end - start)))
              << "--" << entry.name << " names --" << names;
        }
      }
}

TEST(BatchOptionRules, EachRuleBrokenAloneIsItsUsageError) {
  for (const BatchOptionEntry& entry : BatchOptionTable()) {
    if (entry.name == std::string("merge-summaries")) continue;  // a command of its own, below
    for (std::size_t r = 0; r < entry.rules.size(); ++r) {
      const BatchOptionRule& rule = entry.rules[r];
      // The option with what its other rules need.
      Args args;
      std::set<std::string> given;
      Give(entry.name, args, given);
      // Each of the other needs-rules is met through its first alternative only, so the rule under
      // test is the only one left unmet or broken.
      for (std::size_t other = 0; other < entry.rules.size(); ++other)
        if (other != r && entry.rules[other].kind == BatchOptionRule::Kind::kNeeds)
          GiveAll(RuleNames(entry.rules[other]).front(), args, given);
      const std::vector<std::string> names = RuleNames(rule);
      SCOPED_TRACE("--" + std::string(entry.name) + ": " + rule.names);
      // A needs-rule is broken by leaving it unmet, and its message names the rule's first
      // alternative. Any other rule is broken by giving one of the options it names, and the
      // message names that option.
      if (rule.kind == BatchOptionRule::Kind::kNeeds) {
        EXPECT_EQ(UsageError(args), RuleMessage(entry.name, rule, names.front()));
        // Any one of the alternatives keeps it.
        for (const std::string& alternative : names) {
          Args kept = args;
          std::set<std::string> kept_given = given;
          GiveAll(alternative, kept, kept_given);
          // NE rather than EQ with "": meeting the rule may still leave another usage error, as
          // long as it is not this rule's.
          EXPECT_NE(UsageError(kept), RuleMessage(entry.name, rule, names.front())) << alternative;
        }
      } else {
        for (const std::string& other : names) {
          Args broken = args;
          std::set<std::string> broken_given = given;
          Give(other, broken, broken_given);
          EXPECT_EQ(UsageError(broken), RuleMessage(entry.name, rule, other)) << other;
        }
      }
    }
  }
}

TEST(BatchOptionRules, MessagesReadAsBefore) {
  // The texts scripts see, spelled out once for each kind of message.
  EXPECT_EQ(UsageError({"--max-risk", "5"}), "--max-risk needs --tolerable");
  EXPECT_EQ(UsageError({"--tolerable", "added:0-14", "--max-risk", "5", "--within", "9", "--json"}),
            "--json cannot be combined with --tolerable");
  EXPECT_EQ(UsageError({"--sweep", "added:0=0,1", "--log", "--report", "r.html"}),
            "--log sets the scale of the trajectories, which a --sweep does not draw");
  EXPECT_EQ(UsageError({"--sweep", "added:0=0,1", "--emit-jobs", "--report", "r.html",
                        "--plot-sweep", "p.svg"}),
            "--report draws a sweep run here, not one given out with --emit-jobs");
  EXPECT_EQ(UsageError({"--slurm-array", "a.sh"}), "--slurm-array needs --emit-jobs");
  // The empty string means parsing succeeded: --jobs together with a tolerable-range run is
  // accepted.
  EXPECT_EQ(
      UsageError({"--jobs", "2", "--tolerable", "added:0-14", "--max-risk", "5", "--within", "9"}),
      "");
}

TEST(BatchOptionRules, MergeTakesNoRunOptions) {
  for (const std::string other : {"--sweep", "--set", "--emit-jobs"}) {
    SCOPED_TRACE(other);
    Args args = {"--merge-summaries", "m.csv", other};
    // --emit-jobs takes no value. For the other two, substr(2) strips the "--" to find their
    // sample values.
    if (other != "--emit-jobs") args.push_back(SampleValues().at(other.substr(2)));
    EXPECT_EQ(UsageError(args),
              "--merge-summaries only merges: it takes no --sweep, --set or --emit-jobs");
  }
  // An option the message does not list, here --threshold, is accepted beside --merge-summaries.
  EXPECT_EQ(UsageError({"--merge-summaries", "m.csv", "--threshold", "5"}), "");
}

}  // namespace
}  // namespace lumaq
