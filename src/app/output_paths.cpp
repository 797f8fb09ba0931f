// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumaq {

namespace {

// A file named on the command line: how messages call it, and its name as given.
struct Named {
  std::string role;  // "--summary" for an output, "the parameter file" for an input
  std::string name;
};

// What makes two names one file.
struct Identity {
  std::string path;                              // absolute, links in existing folders followed
  std::optional<std::pair<dev_t, ino_t>> inode;  // for an existing regular file
};

// Nothing for a name that is no regular file once it exists (a device, a FIFO, a folder):
// writing to those replaces nothing.
std::optional<Identity> IdentityOf(const std::string& name) {
  namespace fs = std::filesystem;
  Identity identity;
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    identity.inode = std::pair{info.st_dev, info.st_ino};
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(name, error);
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  identity.path = (error ? absolute.lexically_normal() : resolved).string();
  return identity;
}

bool SameFile(const Identity& a, const Identity& b) {
  if (a.inode && b.inode) return *a.inode == *b.inode;
  return a.path == b.path;
}

void Add(std::vector<Named>& list, const char* role, const std::optional<std::string>& name) {
  if (name && *name != "-") list.push_back({role, *name});
}

}  // namespace

void CheckOutputPaths(const BatchOptions& options) {
  std::vector<Named> inputs;
  std::vector<Named> outputs;
  if (options.merge_summaries) {
    for (const std::string& name : options.summaries) inputs.push_back({"the summary", name});
    Add(outputs, "--merge-summaries", options.merge_summaries);
  } else {
    if (options.file != "-") inputs.push_back({"the parameter file", options.file});
    Add(outputs, "--trajectories", options.trajectories);
    Add(outputs, "--trials-csv", options.trials_csv);
    Add(outputs, "--summary", options.summary);
    Add(outputs, "--sweep-csv", options.sweep_csv);
    Add(outputs, "--plot-trajectories", options.plot_trajectories);
    Add(outputs, "--plot-risk", options.plot_risk);
    Add(outputs, "--plot-sweep", options.plot_sweep);
    Add(outputs, "--report", options.report);
  }
  std::vector<std::pair<Named, Identity>> written;
  for (const Named& output : outputs)
    if (auto identity = IdentityOf(output.name)) written.emplace_back(output, *identity);
  for (const Named& input : inputs) {
    const auto identity = IdentityOf(input.name);
    if (!identity) continue;
    for (const auto& [output, output_identity] : written)
      if (SameFile(*identity, output_identity))
        throw EUsage(output.role + " " + output.name + " would overwrite " + input.role + " " +
                     input.name);
  }
  // --save comes last: it may replace the parameter file, but no other output.
  if (options.save && *options.save != "-")
    if (auto identity = IdentityOf(*options.save))
      written.emplace_back(Named{"--save", *options.save}, *identity);
  for (std::size_t i = 0; i < written.size(); ++i)
    for (std::size_t j = i + 1; j < written.size(); ++j)
      if (SameFile(written[i].second, written[j].second))
        throw EUsage(written[i].first.role + " " + written[i].first.name + " and " +
                     written[j].first.role + " " + written[j].first.name +
                     " are one file: each output needs its own");
}

}  // namespace lumaq
