// Buffered output of an export: bytes gathered in memory and written to a descriptor in
// large pieces, with every write error remembered for the result.
#pragma once

#include <string>
#include <string_view>

namespace zelt {

class ExportOutput {
 public:
  explicit ExportOutput(int fd) : fd_(fd) { buffer_.reserve(kFlushAt + 65536); }
  ExportOutput(const ExportOutput&) = delete;
  ExportOutput& operator=(const ExportOutput&) = delete;

  std::string& text() { return buffer_; }  // append here, then call Ready()
  void Ready() {
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Flush();
  bool failed() const { return failed_; }

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  int fd_;
  std::string buffer_;
  bool failed_ = false;
};

// Writes all of `bytes`, retrying on EINTR and partial writes; false on any failure.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zelt
