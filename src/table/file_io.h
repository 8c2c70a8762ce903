// Thin POSIX file helpers: whole reads and writes that retry on EINTR and partial transfers,
// and an owning descriptor. Every caller checks the count actually transferred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace zelt {

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~FileHandle() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Test seam: makes the file layer fail the way a full disk, a file-size limit or a broken
// device does, so each write path can be checked at its worst moment. Reads and writes
// (and resizes, which count as writes) go on for the given number of bytes, then stop with
// `error`; -1 bytes means no limit. With `kill` set the process kills itself with SIGKILL
// instead, at exactly that byte. Never armed outside tests.
struct FileFault {
  int64_t writeBytesLeft = -1;
  int64_t readBytesLeft = -1;
  int error = 0;  // errno of the failing call (ENOSPC when 0)
  bool kill = false;
};
void SetFileFault(const FileFault& fault);
void ClearFileFault();

// Reads up to `size` bytes at `offset`; returns the count read (short at end of file), -1 on error.
ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset);
// Writes all `size` bytes at `offset`; returns the count written (short on failure).
ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset);
// Size of the open file, -1 on error.
off_t FileSize(int fd);
// Grows the file to `size` bytes by writing zero bytes after its end, so the disk space is
// really taken (a file extended by ftruncate is sparse, and writing into it later can still
// fail on a full disk). On failure the file is cut back to its old size; false then.
bool GrowFile(int fd, off_t size);
// Cuts (or extends) the file to `size` bytes; false when the system refuses.
bool ResizeFile(int fd, off_t size);
// Flushes the file's data to the disk; false on failure.
bool SyncFile(int fd);
// SIGXFSZ would kill the program at the file-size limit; with it ignored the write fails
// with EFBIG and is reported like any other write error.
void IgnoreFileSizeSignal();
bool FileExists(const std::string& path);
// The real path of an existing file (links and "." / ".." resolved); `path` itself when it
// cannot be resolved. Two names of one file give the same text.
std::string CanonicalPath(const std::string& path);
// Opens for reading and writing, falling back to read-only; sets *readOnly accordingly.
// With `writable` false it opens for reading only.
int OpenShared(const std::string& path, bool* readOnly, bool writable = true);
// Creates or truncates for reading and writing, permissions rw for owner and group.
int CreateShared(const std::string& path);

// The directory part of a path ("." when there is none).
std::string DirectoryOf(const std::string& path);
// Creates the directory and its parents when missing; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

// Replaces the whole file with `contents`: written to a temporary file in the same
// directory, flushed, then renamed over the old one, so a crash leaves either the old or
// the new file. Creates the directory when missing. False when anything failed (the old
// file is then untouched).
bool ReplaceFileContents(const std::string& path, const std::string& contents);

}  // namespace zelt
