// Test helpers: a temporary directory removed at the end of a test, and whole-file reads/writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelt::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// The same as text; empty when the file is missing.
std::string ReadFileText(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A fixture from tests/data (relative path), copied into `dir`; returns the copy's path.
std::string CopyFixture(const TempDir& dir, const std::string& relative, const std::string& as = "");
std::string FixturePath(const std::string& relative);

}  // namespace zelt::test
