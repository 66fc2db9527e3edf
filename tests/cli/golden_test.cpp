// The golden corpus: small whole cases run through the real trelvik-cli. Each
// folder of tests/golden holds `args` (operation and options, one line),
// `input.htm`, and what must come out: `expected.htm` (the file afterwards),
// `expected.err` (standard error, with the file's path written as "seite.htm")
// and `expected.status`. A failing case leaves its `actual.*` files in the
// build tree (golden-actual/<case>/ beside trelvik-cli), so that
// `diff -r` against the case shows what changed; the source tree is never
// written. TRELVIK_GOLDEN_UPDATE=1 writes the
// expected files from the program instead (for a new case; read them before
// committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_process.h"
#include "support/temp_dir.h"

namespace trelvik {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::RunCli;
using testing::TempDir;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<fs::path> Cases() {
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(TRELVIK_GOLDEN_DIR))
    if (entry.is_directory()) cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  return cases;
}

// Where the output of failing cases goes: the build tree, beside the program.
fs::path ActualDir() { return fs::path(TRELVIK_CLI_PATH).parent_path() / "golden-actual"; }

class Golden : public ::testing::TestWithParam<fs::path> {};

TEST_P(Golden, OutputMessagesAndStatusAreAsExpected) {
  const fs::path dir = GetParam();
  TempDir work;
  const std::string page = work.write("seite.htm", ReadAll(dir / "input.htm"));
  std::vector<std::string> args = Words(ReadAll(dir / "args"));
  args.push_back("--no-backup");
  args.push_back(page);
  testing::CliResult r = RunCli(args);
  const std::string output = ReadAll(page);
  const std::string err = Replace(r.err, page, "seite.htm");
  const std::string status = std::to_string(r.status) + "\n";
  if (std::getenv("TRELVIK_GOLDEN_UPDATE")) {
    Write(dir / "expected.htm", output);
    Write(dir / "expected.err", err);
    Write(dir / "expected.status", status);
    return;
  }
  const bool same = output == ReadAll(dir / "expected.htm") &&
                    err == ReadAll(dir / "expected.err") &&
                    status == ReadAll(dir / "expected.status");
  const fs::path actual = ActualDir() / dir.filename();
  if (!same) {
    fs::create_directories(actual);
    Write(actual / "actual.htm", output);
    Write(actual / "actual.err", err);
    Write(actual / "actual.status", status);
    ADD_FAILURE() << "golden case " << dir.filename() << " differs; see diff -r " << dir.string()
                  << " " << actual.string();
  } else {
    fs::remove_all(actual);
  }
  EXPECT_EQ(status, ReadAll(dir / "expected.status"));
}

INSTANTIATE_TEST_SUITE_P(Corpus, Golden, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.filename().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace trelvik
