// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the parameter-file reader: any bytes as a file, read as the load reads
// it, saved as the save writes it, and read again. The oracles: the 64 texts are those an
// independent splitting of the bytes gives; the saved file is each text followed by CR LF and
// nothing else; reading it back gives the same 64 texts. The first byte picks the buffer size,
// so that line ends meet buffer boundaries everywhere.
#include <stdlib.h>  // mkdtemp
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>  // abort
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "params/in_out_error.h"
#include "text_file_lines.h"

namespace {

constexpr int kLines = 64;

[[noreturn]] void Fail(const char* property) {
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

std::string& Folder() {
  static std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumaq-param-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("a temporary folder");
    return pattern;
  }();
  return folder;
}

std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t buffer_size = data[0] == 255 ? 4096 : data[0] % 16 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string in = Folder() + "/in.lmq";
  const std::string out = Folder() + "/out.lmq";
  {
    std::ofstream file(in, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) Fail("writing the input");
  }
  try {
    const std::vector<std::string> loaded = lumaq::testing::ReadLines(in, kLines, buffer_size);
    if (loaded != lumaq::testing::ReferenceLines(bytes, kLines))
      Fail("the load follows the reading rules");
    lumaq::testing::WriteLines(out, loaded, buffer_size);
    std::string expected;
    for (const std::string& line : loaded) expected += line + "\r\n";
    if (Bytes(out) != expected) Fail("the save writes each text and CR LF, nothing else");
    if (lumaq::testing::ReadLines(out, kLines, 4096 / buffer_size) != loaded)
      Fail("load, save, load gives the same texts");
  } catch (const lumaq::EInOutError&) {
    Fail("ordinary files load and save without a failure");
  }
  return 0;
}
