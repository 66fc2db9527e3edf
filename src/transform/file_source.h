#pragma once
// A ByteSource over an open POSIX file descriptor.

#include <string>

#include "transform/byte_source.h"

namespace trelvik {

class FileSource final : public ByteSource {
 public:
  // Opens `path` for reading; ok() tells whether that worked.
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool ok() const { return fd_ >= 0; }
  // errno of the failed open, 0 when it worked.
  int openError() const { return openError_; }

  long long read(char* buffer, std::size_t size) override;
  long long size() const override { return size_; }

 private:
  int fd_ = -1;
  int openError_ = 0;
  long long size_ = -1;
};

}  // namespace trelvik
