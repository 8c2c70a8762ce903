// Test helpers: temporary directories and file bytes.
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zelt::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelt-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string FixturePath(const std::string& relative) { return std::string(ZELT_TEST_DATA) + "/" + relative; }

std::string CopyFixture(const TempDir& dir, const std::string& relative, const std::string& as) {
  std::filesystem::path from = FixturePath(relative);
  std::string target = dir.File(as.empty() ? from.filename().string() : as);
  std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing);
  return target;
}

}  // namespace zelt::test
