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
#include "params/text_file.h"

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

// The lines the reading rules give, worked out on the whole text: cut at the first 0x1A, split
// at each CR, an LF right after a CR belongs to the line end; missing lines are empty.
std::vector<std::string> ReferenceLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  while (!bytes.empty() && lines.size() < kLines) {
    const std::size_t cr = bytes.find('\r');
    lines.emplace_back(bytes.substr(0, cr));
    if (cr == std::string_view::npos) break;
    bytes.remove_prefix(cr + 1);
    if (!bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
  }
  lines.resize(kLines);
  return lines;
}

std::vector<std::string> Load(const std::string& file, std::size_t buffer_size) {
  lumaq::TextFile f(buffer_size);
  f.Assign(file);
  f.OpenForReading();
  f.Check();
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    lines.push_back(f.ReadText());
    f.NextLine();
    f.Check();
  }
  f.Close();
  f.Check();
  return lines;
}

void Save(const std::string& file, const std::vector<std::string>& lines, std::size_t buffer_size) {
  lumaq::TextFile f(buffer_size);
  f.Assign(file);
  f.OpenForWriting();
  f.Check();
  for (const std::string& line : lines) {
    f.WriteText(line);
    f.WriteLineEnd();
    f.Check();
  }
  f.Close();
  f.Check();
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
    const std::vector<std::string> loaded = Load(in, buffer_size);
    if (loaded != ReferenceLines(bytes)) Fail("the load follows the reading rules");
    Save(out, loaded, buffer_size);
    std::string expected;
    for (const std::string& line : loaded) expected += line + "\r\n";
    if (Bytes(out) != expected) Fail("the save writes each text and CR LF, nothing else");
    if (Load(out, 4096 / buffer_size) != loaded) Fail("load, save, load gives the same texts");
  } catch (const lumaq::EInOutError&) {
    Fail("ordinary files load and save without a failure");
  }
  return 0;
}
