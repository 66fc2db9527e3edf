#pragma once
// Benchmark input: realistic German pages made by make_corpus.py, generated
// once into $TRELVIK_CORPUS_DIR (default /tmp/trelvik-corpus) and reused.

#include <string>

namespace trelvik::bench {

// The bytes of a single long page of `megabytes` MB in the given encoding
// ("cp1252" or "utf-8"), generating it on first use.
const std::string& BigPage(int megabytes, const std::string& encoding);

// The directory of a generated site of `pages` pages (cp1252).
std::string Site(int pages);

}  // namespace trelvik::bench
