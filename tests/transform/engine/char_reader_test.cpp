// The character reader: positions returned for every byte, the end rules at
// and around the block size, NUL bytes, resets, and ReadBlock handing out the
// same blocks as ReadChar.

#include "transform/engine/char_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference/reference_reader.h"
#include "transform/byte_source.h"

namespace trelvik {
namespace {

std::string Bytes(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// Every result of ReadChar until the first -1, and the bytes delivered.
struct Reading {
  std::vector<long> results;
  std::string bytes;
};

Reading ReadAll(CharReader& reader, ByteSource& source) {
  Reading r;
  char out[2] = {'?', '?'};
  for (;;) {
    long result = reader.ReadChar(source, out);
    r.results.push_back(result);
    if (result == -1) break;
    EXPECT_EQ(out[1], '\0');
    r.bytes += out[0];
  }
  return r;
}

// The position results that a file of `n` bytes must give with 10000-byte
// blocks: 1, 2, ... within each block, 0 after the last byte of a block.
std::vector<long> ExpectedResults(std::size_t n) {
  std::vector<long> v;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t inBlock = i % 10000 + 1;
    std::size_t blockLen = std::min<std::size_t>(10000, n - (i / 10000) * 10000);
    v.push_back(inBlock == blockLen ? 0 : static_cast<long>(inBlock));
  }
  v.push_back(-1);
  return v;
}

class ReaderSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReaderSizes, DeliversEveryByteWithItsPositionThenEnds) {
  const std::string data = Bytes(GetParam());
  MemorySource source(data);
  CharReader reader;
  reader.reset();
  Reading r = ReadAll(reader, source);
  EXPECT_EQ(r.bytes, data);
  EXPECT_EQ(r.results, ExpectedResults(data.size()));
  // Exhausted: -1 on every further call.
  char out[2] = {'?', '?'};
  EXPECT_EQ(reader.ReadChar(source, out), -1);
  EXPECT_EQ(out[0], '?');

  // The literal reader gives the same results.
  MemorySource again(data);
  reference::ReferenceReader literal;
  literal.ReadChar(nullptr, nullptr);
  std::vector<long> literalResults;
  for (long res = 0; res != -1;) literalResults.push_back(res = literal.ReadChar(&again, out));
  EXPECT_EQ(literalResults, r.results);
}

TEST_P(ReaderSizes, ReadBlockHandsOutTheSameBlocks) {
  const std::string data = Bytes(GetParam());
  MemorySource source(data);
  CharReader reader;
  reader.reset();
  std::string got;
  std::vector<std::size_t> sizes;
  for (std::string_view block; !(block = reader.ReadBlock(source)).empty();) {
    got += block;
    sizes.push_back(block.size());
  }
  EXPECT_EQ(got, data);
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 10000u);
  char out[2];
  EXPECT_EQ(reader.ReadChar(source, out), -1);
}

INSTANTIATE_TEST_SUITE_P(EdgeSizes, ReaderSizes,
                         ::testing::Values(0, 1, 9999, 10000, 10001, 20000, 25000));

TEST(CharReader, NulByteIsDeliveredAsAnEmptyText) {
  const std::string data("a\0b", 3);
  MemorySource source(data);
  CharReader reader;
  reader.reset();
  Reading r = ReadAll(reader, source);
  EXPECT_EQ(r.bytes, data);
  EXPECT_EQ(r.results, (std::vector<long>{1, 2, 0, -1}));
}

TEST(CharReader, ResetMidFileStartsTheOtherSourceFromItsPosition) {
  const std::string first = Bytes(15000);
  const std::string second = "0123456789";
  MemorySource a(first);
  MemorySource b(second);
  CharReader reader;
  reader.reset();
  char out[2];
  for (int i = 0; i < 12; ++i) reader.ReadChar(a, out);
  // b has been read up to "012" by someone else.
  char skip[3];
  b.read(skip, 3);
  reader.reset();
  Reading r = ReadAll(reader, b);
  EXPECT_EQ(r.bytes, "3456789");
  EXPECT_EQ(r.results, (std::vector<long>{1, 2, 3, 4, 5, 6, 0, -1}));
  // After another reset, a goes on with a fresh block from where its reads stopped.
  reader.reset();
  Reading rest = ReadAll(reader, a);
  EXPECT_EQ(rest.bytes, first.substr(10000));
}

// A source that fails: the first read ends the reading, nothing delivered.
class FailingSource : public ByteSource {
 public:
  long long read(char*, std::size_t) override { return -1; }
};

TEST(CharReader, FailedReadCountsAsTheEnd) {
  FailingSource source;
  CharReader reader;
  reader.reset();
  char out[2] = {'?', '?'};
  EXPECT_EQ(reader.ReadChar(source, out), -1);
  EXPECT_EQ(out[0], '?');
  EXPECT_TRUE(reader.ReadBlock(source).empty());
}

// A source that hands out a few bytes per read before its end (a pipe): a
// short read must not be taken for the last block.
class TricklingSource : public ByteSource {
 public:
  explicit TricklingSource(std::string data) : data_(std::move(data)) {}
  long long read(char* buffer, std::size_t size) override {
    std::size_t n = std::min<std::size_t>({size, 7, data_.size() - pos_});
    data_.copy(buffer, n, pos_);
    pos_ += n;
    return static_cast<long long>(n);
  }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

TEST(CharReader, ShortReadsBeforeTheEndLoseNothing) {
  const std::string data = Bytes(23456);
  TricklingSource source(data);
  CharReader reader;
  reader.reset();
  Reading r = ReadAll(reader, source);
  EXPECT_EQ(r.bytes, data);
  EXPECT_EQ(r.results, ExpectedResults(data.size()));
}

TEST(CharReader, TinyBlocksFollowTheSameRules) {
  for (std::size_t blockSize : {1u, 2u, 3u, 7u}) {
    const std::string data = Bytes(21);
    MemorySource source(data);
    CharReader reader(blockSize);
    reader.reset();
    Reading r = ReadAll(reader, source);
    EXPECT_EQ(r.bytes, data) << blockSize;
    for (std::size_t i = 0; i < data.size(); ++i) {
      std::size_t inBlock = i % blockSize + 1;
      std::size_t blockLen = std::min(blockSize, data.size() - (i / blockSize) * blockSize);
      EXPECT_EQ(r.results[i], inBlock == blockLen ? 0 : static_cast<long>(inBlock)) << blockSize;
    }
  }
}

}  // namespace
}  // namespace trelvik
