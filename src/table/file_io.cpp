// POSIX file helpers shared by the table engine.
#include "table/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelt {

void FileHandle::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < size) {
    ssize_t n = ::pread(fd, p + done, size - done, offset + off_t(done));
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
    ssize_t n = ::pwrite(fd, p + done, size - done, offset + off_t(done));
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
