// The configuration file: built-in values versus defaults, number formats, prefix matching,
// text lengths, frames, and the write groups with their insertion order and line ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/screen.h"
#include "app/app_state.h"
#include "app/config.h"
#include "app/config_file.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

// Reads the file back byte for byte, so the tests can compare exact text, including every CR LF
// line end the writer produced.
std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}
// Writes the text unchanged, so each test chooses its own line ends (bare LF or CR LF) in the
// input it hands to the reader.
void WriteText(const std::string& path, const std::string& text) {
  test::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Bundles the result of ReadConfigurationFrom with the three structures it fills, all of which
// start default-constructed.
struct Read {
  bool exists;
  ConfigOptions options;
  ColorScheme colors;
  FrameChars frames;
};
// Each call makes a fresh temporary directory with its own zelt.ini, so no case can see a file
// left by another.
Read ReadFrom(const std::string& text) {
  test::TempDir dir;
  WriteText(dir.File("zelt.ini"), text);
  Read r;
  r.exists = ReadConfigurationFrom(dir.File("zelt.ini"), r.options, r.colors, r.frames);
  return r;
}

// Two starting points are told apart here: with no file, the default-constructed ConfigOptions
// values stay (dateFormat 2, export flags 0); with a file, every key it lacks takes that key's
// default (dateFormat 1, export flags 1).
TEST(Configuration, MissingFileKeepsBuiltInValuesAndEmptyFileGivesDefaults) {
  test::TempDir dir;
  Read none;
  none.exists = ReadConfigurationFrom(dir.File("zelt.ini"), none.options, none.colors, none.frames);
  EXPECT_FALSE(none.exists);
  EXPECT_FALSE(std::filesystem::exists(dir.File("zelt.ini")));  // not created by reading
  EXPECT_EQ(none.options.dateFormat, 2);
  EXPECT_EQ(none.options.exportHeader, 0);
  EXPECT_EQ(none.options.exportDetail, 0);
  EXPECT_EQ(none.options.exportShowFile, 0);

  // The file exists but holds only a [Colors] section, so every [Options] and export key is absent
  // and falls back to its default.
  Read empty = ReadFrom("[Colors]\r\nFrame=0x1F\r\n");
  EXPECT_TRUE(empty.exists);
  EXPECT_EQ(empty.options.dateFormat, 1);
  EXPECT_EQ(empty.options.exportHeader, 1);
  EXPECT_EQ(empty.options.exportDetail, 1);
  EXPECT_EQ(empty.options.exportShowFile, 1);
  // Everything else is the same either way.
  EXPECT_EQ(empty.options.deleteDown, 1);
  EXPECT_EQ(empty.options.aliases, 1);
  EXPECT_EQ(empty.options.filterIgnoreCase, 1);
  EXPECT_EQ(empty.options.dbfBlockSize, 256);
  EXPECT_EQ(empty.options.txtDelimiters, 1);
  EXPECT_EQ(empty.options.screenCodePage, 0);  // the screen follows the current table
  EXPECT_EQ(empty.options.tableCodePage, 0);
  EXPECT_EQ(empty.options.escapeDelay, 100);
  EXPECT_EQ(empty.options.dateChar, '.');
  EXPECT_EQ(empty.options.appendChars, ",");
  EXPECT_EQ(empty.options.txtQuoteChar, '"');
  EXPECT_EQ(empty.options.txtVerDlm, '|');
  EXPECT_EQ(empty.colors.MemoSelected, 0x30);
}

// Each case is one line under [Colors] and the Frame value it should give. Traced through the
// expectations: "0x4f" reads as hex 0x4F; "7 blue" stops at the space and gives 7; "-1" lands in a
// byte as 0xFF; "0X1E" gives 0; "Frame:0x10" is still matched; "blue", "", "0x" and a value too
// large to hold all leave the default 0x1F.
TEST(Configuration, IntegerValues) {
  struct Case {
    const char* line;
    int frame;
  } cases[] = {
      {"Frame=0x1E", 0x1E}, {"Frame=31", 31},     {"Frame=0x4f", 0x4F},  {"Frame= 12", 12},
      {"Frame=-1", 0xFF},   {"Frame=7 blue", 7},  {"Frame=blue", 0x1F},  {"Frame=", 0x1F},
      {"Frame=0x", 0x1F},   {"Frame=0X1E", 0},    {"Frame:0x10", 0x10},  {"Frame=0x123456789", 0x1F},
  };
  for (const Case& c : cases) {
    // Labels any failure with the line under test, because all cases share one EXPECT.
    SCOPED_TRACE(c.line);
    Read r = ReadFrom(std::string("[Colors]\r\n") + c.line + "\r\n");
    EXPECT_EQ(r.colors.Frame, c.frame);
  }
  // Integers under [Options] follow the same rules: a non-number falls back to that key's own
  // default (0 for StartMode, 1 for DateFormat), and hex is accepted there too.
  Read r = ReadFrom("[Options]\nStartMode=x\nDateFormat=x\nBakFiles=0x2\nScreenCodePage=437\nEscapeDelay=250\n");
  EXPECT_EQ(r.options.startMode, 0);
  EXPECT_EQ(r.options.dateFormat, 1);  // not a number: the key's default
  EXPECT_EQ(r.options.bakFiles, 2);
  EXPECT_EQ(r.options.screenCodePage, 437);
  EXPECT_EQ(r.options.escapeDelay, 250);
}

// Section names and keys match in any case. A header followed by other text ("[COLORS] colours
// follow") still opens the section. A comment line is skipped, so the later DATEFORMAT line is the
// one read. MenuDisabledSelected sits above MenuDisabled on purpose, so that the prefix match on
// the shorter key meets the longer key's line first.
TEST(Configuration, SectionsAndKeysMatchWithoutCaseAndByPrefix) {
  Read r = ReadFrom(
      "[options]\n"
      ";DateFormat=3\n"
      "datechar=-\n"
      "DATEFORMAT=3\n"
      "[Options2]\n"
      "StartMode=1\n"
      "[COLORS] colours follow\n"
      "MenuHot=0x11\n"
      "MenuHotSelected=0x22\n"
      "MenuDisabledSelected=0x33\n"
      "MenuDisabled=0x44\n"
      "[Frames]\n"
      "Single=12345678\n"
      "Double=ABCDEFGHIJKL\n"
      "VerlineSingle=|\n"
      "HorlineSingle=--\n");
  EXPECT_EQ(r.options.dateChar, '-');
  EXPECT_EQ(r.options.dateFormat, 3);
  EXPECT_EQ(r.options.startMode, 0);  // [Options2] is another section
  EXPECT_EQ(r.colors.MenuHot, 0x11);
  EXPECT_EQ(r.colors.MenuHotSelected, 0x22);
  // The shorter key after the longer one reads the longer key's line: "elected=0x33" is no
  // number, so the default stays.
  EXPECT_EQ(r.colors.MenuDisabled, 0x38);
  EXPECT_EQ(r.colors.MenuDisabledSelected, 0x33);
  // A default-constructed FrameChars holds the built-in frame, which a value too short for the
  // nine characters must leave untouched.
  FrameChars builtIn;
  EXPECT_EQ(r.frames.Single, builtIn.Single);  // 8 characters: ignored
  std::array<uint8_t, 9> first9{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
  EXPECT_EQ(r.frames.Double, first9);  // 12 characters: the first 9
  EXPECT_EQ(r.frames.VerlineSingle, '|');
  EXPECT_EQ(r.frames.HorlineSingle, '-');  // cut to its one character
}

TEST(Configuration, CommentsNeverMatchAndSectionsEndAtTheNextHeader) {
  // StartMode=1 appears three times: as a comment, under [Other], and under a repeated [Options]
  // header. None of them is read.
  Read r = ReadFrom("[Options]\n;StartMode=1\n[Other]\nStartMode=1\n[Options]\nStartMode=1\n");
  EXPECT_EQ(r.options.startMode, 0);  // only the first [Options] section is searched
}

// Text values are cut to a maximum length: HelpFile to 260 characters, ToAnsi to 128. An empty
// value means something different per key: the dot for DateChar, no delimiters for Chars, and the
// kept default for QuoteChar. A single-character key takes the first character of a longer value.
TEST(Configuration, TextValues) {
  // Both strings are longer than their limits (130 against 128, 300 against 260), so the cut shows
  // in the expectations below.
  std::string toAnsi(130, 'a'), longPath(300, 'p');
  Read r = ReadFrom(
      "[Options]\r\nHelpFile=" + longPath + "\r\nDateChar=\r\n"
      "[Xlat]\r\nToAnsi=" + toAnsi + "\r\nToOem=short\r\n"
      "[AppendFrom]\r\nChars=\r\nFilename=in.txt\r\n"
      "[ExportTXT]\r\nQuoteChar=\r\nVerDlm=;;\r\n"
      "[ExportSQL]\r\nQuoteChar='\r\n"
      "[Filter]\r\nExpression= NAME = \"x\" \r\n");
  EXPECT_EQ(r.options.helpFile, std::string(260, 'p'));
  EXPECT_EQ(r.options.dateChar, '.');      // empty: the dot
  EXPECT_EQ(r.options.toAnsi, std::string(128, 'a'));
  EXPECT_EQ(r.options.toOem, "short");
  EXPECT_EQ(r.options.appendChars, "");    // empty: no delimiter
  EXPECT_EQ(r.options.appendFilename, "in.txt");
  EXPECT_EQ(r.options.txtQuoteChar, '"');  // empty: kept
  EXPECT_EQ(r.options.txtVerDlm, ';');
  EXPECT_EQ(r.options.sqlQuoteChar, '\'');
  // The value starts right after the first '=', so the later '=' inside the expression and the
  // spaces at both ends stay.
  EXPECT_EQ(r.options.filterExpression, " NAME = \"x\" ");  // taken as it stands
}

TEST(ConfigFile, LinesAndLineEnds) {
  // Empty lines are dropped, a CR before the LF is removed, and the last line counts even without
  // a line end. Text() ends every line, the last one too, with CR LF.
  ConfigFile file = ConfigFile::FromText("[A]\n\nk=1\r\n\r\n;c\nlast");
  std::vector<std::string> lines{"[A]", "k=1", ";c", "last"};
  EXPECT_EQ(file.lines(), lines);
  EXPECT_EQ(file.Text(), "[A]\r\nk=1\r\n;c\r\nlast\r\n");
}

// The group goes to the end of a file that has no [Options] section. The lines already there are
// kept but rewritten with CR LF ends, a ";" line separates the new section, and the keys come in
// the writer's fixed order.
TEST(ConfigGroups, OptionsIntoAFileWithoutTheSection) {
  test::TempDir dir;
  std::string path = dir.File("zelt.ini");
  WriteText(path, "[Colors]\nFrame=0x1F\n");
  ConfigOptions options;
  options.dateFormat = 3;
  options.dateChar = '/';
  ASSERT_TRUE(WriteConfigGroupTo(path, ConfigGroup::kOptions, options));
  EXPECT_EQ(ReadText(path),
            "[Colors]\r\nFrame=0x1F\r\n;\r\n[Options]\r\n"
            "TableCodePage=0\r\nDontkeeppos=0\r\nAliases=1\r\nReadOnly=0\r\nBakFiles=0\r\nConfirmation=0\r\nProgressBar=1\r\n"
            "ScrollBars=1\r\nEnterDown=1\r\nDeleteDown=1\r\nMemo=0\r\nOEMAnsi=0\r\nAlignment=0\r\n"
            "DateChar=/\r\nSeparator=0\r\nDateFormat=3\r\nStartMode=0\r\n");
  // Read back, the values are the ones written.
  ConfigOptions back;
  // Only needed as outputs of the read; the test checks options alone.
  ColorScheme colors;
  FrameChars frames;
  ASSERT_TRUE(ReadConfigurationFrom(path, back, colors, frames));
  EXPECT_EQ(back.dateFormat, 3);
  EXPECT_EQ(back.dateChar, '/');
}

// The header "[filter]" is found regardless of case and left as written. "expression=OLD" is
// replaced in place with the writer's spelling, and the comment above it stays. IgnoreCase, which
// was missing, goes directly below the header.
TEST(ConfigGroups, ExistingKeysAreReplacedInPlaceAndNewOnesGoBelowTheHeader) {
  test::TempDir dir;
  std::string path = dir.File("zelt.ini");
  WriteText(path, "; my settings\n[filter]\n;Expression=old comment\nexpression=OLD\n[Search]\nByField=1\n");
  ConfigOptions options;
  options.filterExpression = "NAME = \"A\"";
  options.filterIgnoreCase = 0;
  options.searchExpression = "abc";
  ASSERT_TRUE(WriteConfigGroupTo(path, ConfigGroup::kFilter, options));
  EXPECT_EQ(ReadText(path),
            "; my settings\r\n[filter]\r\nIgnoreCase=0\r\n;Expression=old comment\r\nExpression=NAME = \"A\"\r\n"
            "[Search]\r\nByField=1\r\n");
  // In [Search], ByField is replaced where it stands, and Direction, RExpression and SExpression
  // go below the header in that order. IgnoreCase under [filter] already reads 0, the value held
  // in options.
  ASSERT_TRUE(WriteConfigGroupTo(path, ConfigGroup::kSearch, options));
  EXPECT_EQ(ReadText(path),
            "; my settings\r\n[filter]\r\nIgnoreCase=0\r\n;Expression=old comment\r\nExpression=NAME = \"A\"\r\n"
            "[Search]\r\nDirection=0\r\nRExpression=\r\nSExpression=abc\r\nByField=0\r\n");
}

// With no file, the parent directory and the file are both created. The [Search] section comes
// first, then [Filter] with IgnoreCase, which this group writes too. Each section is preceded by a
// ";" line.
TEST(ConfigGroups, SearchGroupIntoANewFileWritesItsOwnSectionFirst) {
  test::TempDir dir;
  std::string path = dir.File("sub/zelt.ini");  // the directory is created too
  ConfigOptions options;
  ASSERT_TRUE(WriteConfigGroupTo(path, ConfigGroup::kSearch, options));
  EXPECT_EQ(ReadText(path),
            ";\r\n[Search]\r\nByField=0\r\nDirection=0\r\nRExpression=\r\nSExpression=\r\n;\r\n[Filter]\r\n"
            "IgnoreCase=1\r\n");
}

TEST(ConfigGroups, EveryGroupWritesWhatItReadsBack) {
  ConfigOptions changed;
  changed.appendChars = ";,\t|";  // every delimiter character reads back
  changed.appendSdf = 1;
  changed.appendFilename = "/tmp/in.txt";
  changed.exportType = 4;
  changed.exportHeader = 0;
  changed.exportFilename = "out.csv";
  changed.txtQuoteChar = '\'';
  changed.txtVerDlm = '!';
  changed.prgQuoteChar = 1;
  changed.sqlQuoteChar = '`';
  changed.sqlSql2000 = 1;
  changed.htmlHeader = "<h1>";
  changed.htmlFooter = "</h1>";
  changed.dbfMemoType = 2;
  changed.dbfBlockSize = 64;
  changed.searchDirection = 1;
  changed.replaceExpression = "new\r\nline";  // a line end would split the file
  changed.tableCodePage = 852;                 // chosen in the options dialog
  test::TempDir dir;
  std::string path = dir.File("zelt.ini");
  // All groups are written into the same file in turn. The first write creates it, and each later
  // write merges into what the earlier ones left.
  for (ConfigGroup g : {ConfigGroup::kOptions, ConfigGroup::kAppendFrom, ConfigGroup::kExport,
                        ConfigGroup::kTextExport, ConfigGroup::kProgramExport, ConfigGroup::kSqlExport,
                        ConfigGroup::kHtmlExport, ConfigGroup::kTableExport, ConfigGroup::kFilter,
                        ConfigGroup::kSearch}) {
    ASSERT_TRUE(WriteConfigGroupTo(path, g, changed));
  }
  Read back;
  ASSERT_TRUE(ReadConfigurationFrom(path, back.options, back.colors, back.frames));
  EXPECT_EQ(back.options.appendChars, ";,\t|");
  EXPECT_EQ(back.options.appendSdf, 1);
  EXPECT_EQ(back.options.appendFilename, "/tmp/in.txt");
  EXPECT_EQ(back.options.exportType, 4);
  EXPECT_EQ(back.options.exportHeader, 0);
  EXPECT_EQ(back.options.exportFilename, "out.csv");
  EXPECT_EQ(back.options.txtQuoteChar, '\'');
  EXPECT_EQ(back.options.txtVerDlm, '!');
  EXPECT_EQ(back.options.prgQuoteChar, 1);
  EXPECT_EQ(back.options.sqlQuoteChar, '`');
  EXPECT_EQ(back.options.sqlSql2000, 1);
  EXPECT_EQ(back.options.htmlHeader, "<h1>");
  EXPECT_EQ(back.options.htmlFooter, "</h1>");
  EXPECT_EQ(back.options.dbfMemoType, 2);
  EXPECT_EQ(back.options.dbfBlockSize, 64);
  EXPECT_EQ(back.options.searchDirection, 1);
  // Only the text before the line end comes back, since the file is read line by line.
  EXPECT_EQ(back.options.replaceExpression, "new");
  EXPECT_EQ(back.options.tableCodePage, 852);
  // Keys that are set by editing the file are never written.
  std::string text = ReadText(path);
  // Each name is searched as a plain substring of the whole file, so no written line may contain
  // it anywhere.
  for (const char* key : {"HelpFile", "ScreenCodePage", "EscapeDelay", "ToAnsi", "[Colors]", "[Frames]"}) {
    EXPECT_EQ(text.find(key), std::string::npos) << key;
  }
}

// A '\0' character is written as an empty value. Read back, that empty value leaves the default
// '"' instead of producing '\0'.
TEST(ConfigGroups, AnUnsetCharacterIsWrittenAsAnEmptyValue) {
  test::TempDir dir;
  std::string path = dir.File("zelt.ini");
  ConfigOptions options;
  options.txtQuoteChar = '\0';
  options.txtVerDlm = ';';
  ASSERT_TRUE(WriteConfigGroupTo(path, ConfigGroup::kTextExport, options));
  EXPECT_EQ(ReadText(path),
            ";\r\n[ExportTXT]\r\nVerDlm=;\r\nDelimiters=1\r\nQuoteChar=\r\nQuoting=0\r\nTrimText=0\r\n");
  Read back;
  ASSERT_TRUE(ReadConfigurationFrom(path, back.options, back.colors, back.frames));
  EXPECT_EQ(back.options.txtQuoteChar, '"');  // empty keeps the character
  EXPECT_EQ(back.options.txtVerDlm, ';');
}

// The file is reached through a symbolic link. After the write, the link must still exist, the new
// text must be in its target, and the target's mode bits must be unchanged.
TEST(ConfigGroups, ReplacesTheFileThroughARename) {
  test::TempDir dir;
  std::string real = dir.File("real.ini");
  std::string link = dir.File("zelt.ini");
  WriteText(real, "[Options]\nStartMode=1\n");
  ::chmod(real.c_str(), 0600);
  std::filesystem::create_symlink(real, link);
  ConfigOptions options;
  ASSERT_TRUE(WriteConfigGroupTo(link, ConfigGroup::kFilter, options));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(ReadText(real).find("IgnoreCase=1"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Counts the directory's entries: the target and the link should be the only two.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // no temporary file left behind
}

// A path whose parent is a plain file cannot be created, so the write fails and the plain file's
// content stays "x".
TEST(ConfigGroups, UnwritableFileReportsFailureAndKeepsTheOldFile) {
  test::TempDir dir;
  // A directory that cannot be made: a plain file stands where it should be.
  WriteText(dir.File("plain"), "x");
  EXPECT_FALSE(WriteConfigGroupTo(dir.File("plain/zelt.ini"), ConfigGroup::kOptions, ConfigOptions()));
  EXPECT_EQ(ReadText(dir.File("plain")), "x");
  // The permission checks below mean nothing for root, which ignores mode bits.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  std::string sub = dir.File("locked");
  std::filesystem::create_directory(sub);
  WriteText(sub + "/zelt.ini", "[Options]\nStartMode=1\n");
  ::chmod(sub.c_str(), 0500);
  ConfigOptions options;
  EXPECT_FALSE(WriteConfigGroupTo(sub + "/zelt.ini", ConfigGroup::kOptions, options));
  EXPECT_EQ(ReadText(sub + "/zelt.ini"), "[Options]\nStartMode=1\n");
  ::chmod(sub.c_str(), 0700);
}

TEST(ConfigGroups, AFileThatCannotBeReadIsNeverReplaced) {
  // Something that exists but cannot be read holds settings this program cannot see:
  // writing a group would replace it with that group's keys alone.
  test::TempDir dir;
  // A directory named zelt.ini exists but cannot be read as a file. Reading reports no file, and
  // writing refuses and leaves the directory in place.
  std::filesystem::create_directory(dir.File("zelt.ini"));
  Read r;
  r.exists = ReadConfigurationFrom(dir.File("zelt.ini"), r.options, r.colors, r.frames);
  EXPECT_FALSE(r.exists);
  EXPECT_EQ(r.options.dateFormat, 2);  // the built-in value, as without a file
  EXPECT_FALSE(WriteConfigGroupTo(dir.File("zelt.ini"), ConfigGroup::kOptions, ConfigOptions()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("zelt.ini")));

  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string path = dir.File("locked.ini");
  const std::string text = "[Colors]\nFrame=0x1E\n[Options]\nStartMode=1\n";
  WriteText(path, text);
  ::chmod(path.c_str(), 0200);
  ConfigOptions options;
  ColorScheme colors;
  FrameChars frames;
  EXPECT_FALSE(ReadConfigurationFrom(path, options, colors, frames));
  EXPECT_EQ(options.dateFormat, 2);
  EXPECT_FALSE(WriteConfigGroupTo(path, ConfigGroup::kFilter, options));
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadText(path), text);
}

// ZELT_HOME selects the directory that holds zelt.ini. ReadConfiguration fills the global
// App().options and Console().colors, and WriteConfigGroup writes into that same path.
TEST(Configuration, StartUpReadFromTheUserDirectory) {
  test::TempDir home;
  setenv("ZELT_HOME", home.path().c_str(), 1);
  EXPECT_EQ(ConfigurationPath(), home.File("zelt.ini"));
  WriteText(home.File("zelt.ini"), "[Options]\nMemo=1\n[Colors]\nText=0x07\n");
  // Resets the globals, so the values checked below can only come from the file.
  App().options = ConfigOptions();
  Console().colors = ColorScheme();
  EXPECT_TRUE(ReadConfiguration());
  EXPECT_EQ(App().options.memo, 1);
  EXPECT_EQ(Console().colors.Text, 0x07);
  App().options.memo = 0;
  EXPECT_TRUE(WriteConfigGroup(ConfigGroup::kOptions));
  EXPECT_NE(ReadText(home.File("zelt.ini")).find("Memo=0\r\n"), std::string::npos);
  // Puts the globals and the environment back, so later tests in the same process start from
  // built-in values.
  App().options = ConfigOptions();
  Console().colors = ColorScheme();
  unsetenv("ZELT_HOME");
}

}  // namespace
}  // namespace zelt
