// POSIX file helpers shared by the table engine.
#include "table/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelt {

void FileHandle::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

namespace {

FileFault gFault;

// How many of `size` bytes the armed fault lets through (all of them when it is not armed).
// Called before a transfer; with the budget spent, errno is set and a kill fault fires.
size_t FaultAllowance(int64_t& left, size_t size) {
  if (left < 0) return size;
  if (left == 0) {
    if (gFault.kill) ::raise(SIGKILL);
    errno = gFault.error ? gFault.error : ENOSPC;
    return 0;
  }
  return size_t(std::min<int64_t>(left, int64_t(size)));
}

void FaultSpend(int64_t& left, ssize_t n) {
  if (left > 0 && n > 0) left -= std::min<int64_t>(left, n);
}

}  // namespace

void SetFileFault(const FileFault& fault) { gFault = fault; }
void ClearFileFault() { gFault = FileFault{}; }

ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < size) {
    size_t ask = FaultAllowance(gFault.readBytesLeft, size - done);
    if (ask == 0) return done > 0 ? ssize_t(done) : -1;
    ssize_t n = ::pread(fd, p + done, ask, offset + off_t(done));
    FaultSpend(gFault.readBytesLeft, n);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? ssize_t(done) : -1;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return ssize_t(done);
}

ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (done < size) {
    size_t ask = FaultAllowance(gFault.writeBytesLeft, size - done);
    if (ask == 0) break;
    ssize_t n = ::pwrite(fd, p + done, ask, offset + off_t(done));
    FaultSpend(gFault.writeBytesLeft, n);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return ssize_t(done);
}

off_t FileSize(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

bool ResizeFile(int fd, off_t size) {
  while (::ftruncate(fd, size) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool GrowFile(int fd, off_t size) {
  const off_t old = FileSize(fd);
  if (old < 0) return false;
  if (old >= size) return true;
  static const std::vector<uint8_t> zeros(65536, 0);
  for (off_t at = old; at < size;) {
    size_t chunk = size_t(std::min<off_t>(size - at, off_t(zeros.size())));
    ssize_t n = WriteAt(fd, zeros.data(), chunk, at);
    if (n != ssize_t(chunk)) {
      int saved = errno;
      ResizeFile(fd, old);
      errno = saved;
      return false;
    }
    at += off_t(chunk);
  }
  return true;
}

bool SyncFile(int fd) { return ::fsync(fd) == 0; }

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

int OpenShared(const std::string& path, bool* readOnly, bool writable) {
  // Opened without blocking: a named pipe given as a table must be refused, not waited on.
  int fd = writable ? ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK) : -1;
  bool ro = false;
  if (fd < 0) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    ro = true;
  }
  if (fd >= 0) {
    struct stat st {};
    int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd);
      return -1;
    }
  }
  if (readOnly) *readOnly = ro;
  return fd;
}

int CreateShared(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
}

namespace {

mode_t Umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool EnsureDirectory(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !EnsureDirectory(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

bool ReplaceFileContents(const std::string& requested, const std::string& contents) {
  // A settings file kept elsewhere through a symbolic link is replaced where it really is,
  // so the link survives.
  std::string path = requested;
  struct stat link {};
  if (::lstat(requested.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) path = CanonicalPath(requested);
  std::string directory = DirectoryOf(path);
  if (!EnsureDirectory(directory)) return false;
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  FileHandle file(fd);
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0666 & ~Umask());
  ::fchmod(fd, mode);
  bool ok = WriteAt(fd, contents.data(), contents.size(), 0) == ssize_t(contents.size()) && ::fsync(fd) == 0;
  file.reset();
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace zelt
