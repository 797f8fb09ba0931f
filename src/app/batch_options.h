// The command line of lumaq-batch:
//   lumaq-batch [--years Y] [--trials T] [--presses K] [--seed S] [--save OUT] [--json] FILE.lmq
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumaq {

struct BatchOptions {
  std::string years = "1";   // the text put into Runsbox, unchecked as a user would type it
  std::string trials = "1";  // the text put into NofTrialsBox
  std::uint32_t presses = 1;
  std::optional<std::uint32_t> seed;  // press k seeds S + k; without it the clock is read
  std::optional<std::string> save;
  bool json = false;
  bool help = false;
  std::string file;
};

// Bad arguments; what() says which.
struct EUsage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Options take their value from the next argument or after "=" (--years=5); "--" ends the
// options. Exactly one FILE unless --help. Throws EUsage.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// One line of usage, for errors.
std::string BatchUsage();
// The full explanation of every option, for --help.
std::string BatchHelp();

}  // namespace lumaq
