// Buffered export output over a POSIX descriptor.
#include "export/export_output.h"

#include <unistd.h>

#include <cerrno>

namespace zelt {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

bool ExportOutput::Flush() {
  if (!failed_ && !buffer_.empty() && !WriteAll(fd_, buffer_)) failed_ = true;
  buffer_.clear();
  return !failed_;
}

}  // namespace zelt
