#pragma once
// A ByteSource over an open file, for the restructuring step, which reads the
// file a second time through the character reader.

#include <string>

#include "transform/byte_source.h"

namespace trelvik {

class FileByteSource final : public ByteSource {
 public:
  FileByteSource() = default;
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // Opens the file for reading. Returns 0 or the errno of the failure.
  int open(const std::string& path);
  long long read(char* buffer, std::size_t size) override;
  // The file's length when it was opened (drives the restructuring gauge).
  long long size() const override { return size_; }

 private:
  int fd_ = -1;
  long long size_ = -1;
};

}  // namespace trelvik
