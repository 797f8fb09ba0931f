// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the merge of sweep summaries: the bytes, split at the first NUL byte, are
// one or two summary files. The oracles: only EMerge is ever raised (no crash, no other
// exception, no undefined behaviour under the sanitizers); a merge that is accepted gives the
// same CSV again from its files given twice, in the other order, and from the same JSON
// written anew by another writer (nlohmann's), so the CSV depends on the values alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // abort
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/sweep_merge.h"

namespace {

[[noreturn]] void Fail(const char* property) {
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// The merged CSV, or "" when the merge refuses.
std::string Merged(const std::vector<lumaq::SummaryText>& files) {
  try {
    return lumaq::MergeSweepSummaries(files);
  } catch (const lumaq::EMerge& e) {
    if (std::string(e.what()).empty()) Fail("a refusal says why");
    return "";
  } catch (...) {
    Fail("only EMerge is raised");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  std::vector<lumaq::SummaryText> files = {{"a.json", bytes.substr(0, split)}};
  if (split != std::string::npos) files.push_back({"b.json", bytes.substr(split + 1)});
  const std::string csv = Merged(files);
  if (csv.empty()) return 0;
  std::vector<lumaq::SummaryText> twice = files;
  twice.insert(twice.end(), files.begin(), files.end());
  if (Merged(twice) != csv) Fail("the same files twice give the same CSV");
  if (files.size() == 2 && Merged({files[1], files[0]}) != csv) Fail("the order does not matter");
  std::vector<lumaq::SummaryText> rewritten;
  for (const auto& file : files)
    rewritten.push_back({file.name, nlohmann::json::parse(file.text).dump(2)});
  if (Merged(rewritten) != csv) Fail("the same values written anew give the same CSV");
  return 0;
}
