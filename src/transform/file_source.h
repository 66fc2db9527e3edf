#pragma once
// A ByteSource over a file: opened by its path, or an open descriptor read
// from its start. The file is read ahead in large pieces, so that the
// character reader's small blocks cost no system call each.

#include <string>
#include <vector>

#include "transform/byte_source.h"

namespace trelvik {

class FileSource final : public ByteSource {
 public:
  // Opens `path` for reading; ok() tells whether that worked.
  explicit FileSource(const std::string& path);
  // Reads the file of `fd` from its start, leaving the descriptor's offset
  // as it is; the descriptor stays the caller's and must outlive this.
  explicit FileSource(int fd);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool ok() const { return fd_ >= 0; }
  // errno of the failed open, 0 when it worked.
  int openError() const { return openError_; }

  long long read(char* buffer, std::size_t size) override;
  long long size() const override { return size_; }

 private:
  void takeSize();
  // Reads the next piece of the file into the read-ahead buffer; returns
  // what read() returns for it.
  long long fill();

  int fd_ = -1;
  bool owned_ = false;
  int openError_ = 0;
  long long size_ = -1;
  long long offset_ = 0;  // of the next byte to read from the file
  std::vector<char> ahead_;
  std::size_t aheadPos_ = 0;
  std::size_t aheadEnd_ = 0;
};

}  // namespace trelvik
