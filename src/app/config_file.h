// The initialisation-file text model: sections in square brackets and key=value lines,
// looked up by prefix without regard to ASCII case, read and written as whole files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelt {

class ConfigFile {
 public:
  // What Load found at the path.
  enum class Source {
    kMissing,     // no file: start from nothing
    kRead,        // read whole
    kUnreadable,  // there is something, but it could not be read (permissions, a directory,
                  // an I/O error): writing over it would lose what it holds
  };
  // The lines of `path`; `source` tells whether there was a file and whether it was read.
  static ConfigFile Load(const std::string& path, Source* source = nullptr);
  static ConfigFile FromText(const std::string& text);

  // The integer value of a key: "0x" starts a hexadecimal number, anything else is read as
  // decimal; a missing key or a value that is no number gives `fallback`.
  int ReadIntKey(const std::string& section, const std::string& key, int fallback) const;
  // The text value cut to `maxLength` characters, one trailing CR or LF removed;
  // `fallback` when the key is missing.
  std::string ReadTextKey(const std::string& section, const std::string& key, const std::string& fallback,
                          size_t maxLength) const;
  // Raw value of a key (everything after the character that follows the key name).
  std::optional<std::string> Value(const std::string& section, const std::string& key) const;

  void WriteIntKey(const std::string& section, const std::string& key, int value);
  void WriteTextKey(const std::string& section, const std::string& key, const std::string& text);

  // All lines, each followed by CR LF.
  std::string Text() const;
  // Replaces the file through a temporary file and a rename; false when that failed.
  bool Save(const std::string& path) const;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  struct Position {
    int header = -1;  // line of the section header, -1 when the section is missing
    int key = -1;     // line of the key, -1 when missing
  };
  Position Find(const std::string& section, const std::string& key) const;

  std::vector<std::string> lines_;
};

}  // namespace zelt
