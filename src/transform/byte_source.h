#pragma once
// A readable stream of bytes: an open file, or a buffer in memory (standard
// input, tests). The character reader reads from it in blocks.

#include <cstddef>
#include <string_view>

namespace trelvik {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Read up to `size` bytes into `buffer`. Returns the number of bytes read,
  // 0 at the end, or -1 when the read fails.
  virtual long long read(char* buffer, std::size_t size) = 0;
  // The length in bytes, taken when the source was opened; -1 when unknown.
  virtual long long size() const { return -1; }
};

// Reads from a buffer that outlives it.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view data) : data_(data) {}
  long long read(char* buffer, std::size_t size) override;
  long long size() const override { return static_cast<long long>(data_.size()); }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace trelvik
