/*
 * Makes benchmark input by running make_corpus.py into the corpus directory, skipping the script
 * when its output already exists. BigPage also keeps each page's bytes in a process-wide map keyed
 * by size and encoding, so each file is read once per process.
 */
#include "corpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace trelvik::bench {
namespace {

std::string CorpusDir() {
  const char* dir = std::getenv("TRELVIK_CORPUS_DIR");
  return dir ? dir : "/tmp/trelvik-corpus";
}

void Generate(const std::string& args, const std::string& check) {
  // Generated files persist across processes and are reused.
  if (std::filesystem::exists(check)) return;
  std::string cmd = "python3 " TRELVIK_BENCH_DIR "/make_corpus.py " + args;
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("corpus generation failed: " + cmd);
}

}  // namespace

const std::string& BigPage(int megabytes, const std::string& encoding) {
  static std::map<std::string, std::string> cache;
  // For example, 20 and "utf-8" give the key "20-utf-8" and the directory big-20-utf-8.
  std::string key = std::to_string(megabytes) + "-" + encoding;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::string dir = CorpusDir() + "/big-" + key;
  std::string file = dir + "/page.html";
  Generate(dir + " --size-mb " + std::to_string(megabytes) + " --encoding " + encoding +
               " --name page.html",
           file);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // The returned reference stays valid because std::map never moves its stored elements.
  return cache.emplace(key, bytes.str()).first->second;
}

std::string Site(int pages) {
  std::string dir = CorpusDir() + "/site-" + std::to_string(pages);
  Generate(dir + " --site " + std::to_string(pages), dir);
  return dir;
}

}  // namespace trelvik::bench
