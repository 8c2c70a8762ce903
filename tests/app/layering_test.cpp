// The folders of src/ form layers: console and table at the bottom, expr and export above
// them, ui and browse above those, app on top. A file may include its own layer and the ones
// below, never one above; every folder of src/ must have a layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zelt {
namespace {

const std::map<std::string, int> kLayers = {
    {"console", 0}, {"table", 0}, {"expr", 1}, {"export", 1}, {"ui", 2}, {"browse", 2}, {"app", 3},
    {"tools", 0},  // build-time programs: they stand alone and include nothing of the program
};

// The `#include "<folder>/..."` lines of a file of `folder` that reach a higher layer, as
// "line N: text".
std::vector<std::string> UpwardIncludes(const std::string& folder, const std::string& text) {
  std::vector<std::string> found;
  const int own = kLayers.at(folder);
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    const size_t open = line.find('"', at + 7);
    const size_t slash = open == std::string::npos ? open : line.find('/', open + 1);
    if (slash == std::string::npos) continue;
    const auto target = kLayers.find(line.substr(open + 1, slash - open - 1));
    if (target != kLayers.end() && target->second > own)
      found.push_back("line " + std::to_string(number) + ": " + line);
  }
  return found;
}

TEST(Layering, UpwardIncludesAreFound) {
  struct Case {
    const char* folder;
    const char* text;
    size_t expected;
  };
  const Case cases[] = {
      {"table", "#include \"app/app_state.h\"\n", 1},
      {"table", "#include \"expr/condition.h\"\n", 1},
      {"console", "  #  include \"ui/message_box.h\"\n", 1},
      {"ui", "#include \"browse/idle.h\"\n#include \"export/code_page.h\"\n", 0},  // same and lower
      {"expr", "#include \"export/code_page.h\"\n#include \"table/filter.h\"\n", 0},
      {"app", "#include \"browse/view_state.h\"\n", 0},
      {"table", "// #include \"app/app_state.h\"\n", 0},     // a comment
      {"table", "#include <app/app_state.h>\n", 0},          // not one of ours
      {"table", "#include \"sibling.h\"\n", 0},              // no folder
      {"browse", "#include \"app/slots.h\"\nint x;\n#include \"app/app_state.h\"\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ": " + c.text);
    EXPECT_EQ(UpwardIncludes(c.folder, c.text).size(), c.expected);
  }
}

TEST(Layering, NoFolderOfTheSourcesIncludesAHigherOne) {
  const std::filesystem::path src = std::filesystem::path(ZELT_TEST_DATA) / ".." / ".." / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src / "app")) << src;
  size_t scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    const std::filesystem::path relative = path.lexically_relative(src);
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end())
      continue;  // src/main.cpp stands above every folder
    const std::string folder = relative.begin()->string();
    if (kLayers.count(folder) == 0) {
      ADD_FAILURE() << "src/" << folder << " has no layer";
      continue;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& found : UpwardIncludes(folder, text.str()))
      ADD_FAILURE() << "src/" << relative.string() << " " << found;
    ++scanned;
  }
  EXPECT_GT(scanned, 50u);
}

}  // namespace
}  // namespace zelt
