// Field values: display text of every type under every date format, typed values parsed and
// stored back, date decoding and validity, widths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "table/date_calendar.h"
#include "support/temp_dir.h"
#include "table/field_value.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {
namespace {

// An in-memory table with the given fields laid out as an opened file would have them.
struct FieldSpec {
  const char* name;
  char type;
  int width;
  int decimals;
};
std::unique_ptr<OpenTable> MakeTable(std::initializer_list<FieldSpec> specs) {
  auto table = std::make_unique<OpenTable>();
  uint16_t offset = 1;
  int i = 0;
  for (const FieldSpec& s : specs) {
    FieldDescriptor d = MakeFieldDescriptor(s.name, s.type, s.width);
    if (s.type != 'C') d.decimals = uint8_t(s.decimals);
    d.SetOffset(offset);
    table->fields[size_t(i)] = d;
    table->columnOrder[size_t(i)] = i;
    offset = uint16_t(offset + (s.type == 'C' ? d.Width16() : d.width));
    ++i;
    table->fieldCount = uint16_t(i);
  }
  table->header.recordLength = offset;
  table->recordBuffer.assign(kRecordBufferSize, 0);
  table->textBuffer.assign(kRecordBufferSize, 0);
  BlankRecord(*table);
  return table;
}

std::unique_ptr<OpenTable> OneField(char type, int width, int decimals = 0) {
  return MakeTable({{"F", type, width, decimals}});
}

void PutBytes(OpenTable& table, int i, const std::vector<uint8_t>& bytes) {
  std::memcpy(table.recordBuffer.data() + FieldOffset(table, i), bytes.data(), bytes.size());
}
void PutText(OpenTable& table, int i, const std::string& text) {
  PutBytes(table, i, std::vector<uint8_t>(text.begin(), text.end()));
}
std::string Stored(const OpenTable& table, int i) {
  const char* p = reinterpret_cast<const char*>(table.recordBuffer.data() + FieldOffset(table, i));
  return std::string(p, size_t(FieldWidth(table, i)));
}
std::vector<uint8_t> Le32Pair(uint32_t a, uint32_t b) {
  std::vector<uint8_t> out(8);
  PutLE32(out.data(), a);
  PutLE32(out.data() + 4, b);
  return out;
}
std::vector<uint8_t> Le64(uint64_t v) {
  std::vector<uint8_t> out(8);
  PutLE64(out.data(), v);
  return out;
}
std::vector<uint8_t> DoubleBytes(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return Le64(bits);
}

// Display text per date format (0..3); one entry when the format does not matter.
struct DisplayCase {
  const char* what;
  char type;
  int width;
  int decimals;
  std::vector<uint8_t> stored;
  std::vector<std::string> byFormat;
};
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(FieldText, EveryTypeUnderEveryDateFormat) {
  const std::string pad24 = std::string(17, ' ') + "-1.2345";
  const DisplayCase cases[] = {
      {"N 5.2 with 12.30", 'N', 5, 2, Text("12.30"), {"12.30"}},
      {"N 5.2 with -1.50", 'N', 5, 2, Text("-1.50"), {"-1.50"}},
      {"N 5.2 right-aligned", 'N', 5, 2, Text(" 1.5 "), {" 1.50"}},
      {"N 5.2 blank shows blank", 'N', 5, 2, Text("     "), {"     "}},
      {"N 5.2 NUL bytes are no blanks", 'N', 5, 2, {0, 0, 0, 0, 0}, {" 0.00"}},
      {"F 1.0 blank shows blank", 'F', 1, 0, Text(" "), {" "}},
      {"N 3.2 with .50 keeps no leading zero", 'N', 3, 2, Text(".50"), {".50"}},
      {"N 3.2 with a whole part keeps it", 'N', 3, 2, Text("1.5"), {"1.50"}},
      {"N 10.0", 'N', 10, 0, Text("        42"), {"        42"}},
      {"N 4.0 rounds decimals away", 'N', 4, 0, Text("12.6"), {"  13"}},
      {"F 8.3", 'F', 8, 3, Text("   3.142"), {"   3.142"}},
      {"I positive", 'I', 4, 0, Le32Pair(123456, 0), {"     123456"}},
      {"I negative", 'I', 4, 0, {0xF9, 0xFF, 0xFF, 0xFF}, {"         -7"}},
      {"I lowest, whole", 'I', 4, 0, {0x00, 0x00, 0x00, 0x80}, {"-2147483648"}},
      {"I highest", 'I', 4, 0, {0xFF, 0xFF, 0xFF, 0x7F}, {" 2147483647"}},
      {"Y -1.2345", 'Y', 8, 0, Le64(uint64_t(int64_t(-12345))), {pad24}},
      {"Y large exact", 'Y', 8, 0, Le64(uint64_t(int64_t(922337203685477580))),
       {"     92233720368547.7580"}},
      {"B double, 2 decimals", 'B', 8, 2, DoubleBytes(3.14159), {"                3.14"}},
      {"L", 'L', 1, 0, Text("T"), {"T"}},
      {"C raw bytes", 'C', 6, 0, Text("ab  cd"), {"ab  cd"}},
      {"System field raw", '0', 1, 0, {0x41}, {"A"}},
      {"M ascii block", 'M', 10, 0, Text("         5"), {"Full memo "}},
      {"M ascii empty", 'M', 10, 0, Text("          "), {"Empty memo"}},
      {"M binary block", 'M', 4, 0, {7, 0, 0, 0}, {"Full memo "}},
      {"G binary zero", 'G', 4, 0, {0, 0, 0, 0}, {"Empty memo"}},
      {"B binary memo", 'B', 10, 0, Text("        12"), {"Full memo "}},
      {"D valid", 'D', 8, 0, Text("19991231"), {"19991231", "31.12.1999", "12.31.1999", "1999.12.31"}},
      {"D 30 February 2002", 'D', 8, 0, Text("20020230"),
       {"        ", "          ", "          ", "          "}},
      {"D blank", 'D', 8, 0, Text("        "), {"        ", "          ", "          ", "          "}},
      {"D leap day 2000", 'D', 8, 0, Text("20000229"), {"20000229", "29.02.2000", "02.29.2000", "2000.02.29"}},
      {"D 29 February 1900", 'D', 8, 0, Text("19000229"),
       {"        ", "          ", "          ", "          "}},
      {"T binary noon 1 January 2000", 'T', 8, 0, Le32Pair(2451545, 43200000),
       {"Yh%", "01.01.2000 12:00:00", "01.01.2000 12:00:00", "2000.01.01 12:00:00"}},
      {"T binary 31 December 9999", 'T', 8, 0, Le32Pair(5373484, 86399000),
       {"\x2c\xfe\x51", "31.12.9999 23:59:59", "12.31.9999 23:59:59", "9999.12.31 23:59:59"}},
      {"T binary past 9999", 'T', 8, 0, Le32Pair(5373485, 0),
       {std::string(14, ' '), std::string(19, ' '), std::string(19, ' '), std::string(19, ' ')}},
      {"T binary empty", 'T', 8, 0, Le32Pair(0, 0),
       {std::string(14, ' '), std::string(19, ' '), std::string(19, ' '), std::string(19, ' ')}},
      // Floating-point writers store a second a hair early; it shows as the whole second.
      {"T binary 12:59:59.999 is 13:00:00", 'T', 8, 0, Le32Pair(2451545, 46799999),
       {"Yh%", "01.01.2000 13:00:00", "01.01.2000 13:00:00", "2000.01.01 13:00:00"}},
      {"T binary 12:00:00.499 stays 12:00:00", 'T', 8, 0, Le32Pair(2451545, 43200499),
       {"Yh%", "01.01.2000 12:00:00", "01.01.2000 12:00:00", "2000.01.01 12:00:00"}},
      {"T binary 12:00:00.500 is 12:00:01", 'T', 8, 0, Le32Pair(2451545, 43200500),
       {"Yh%", "01.01.2000 12:00:01", "01.01.2000 12:00:01", "2000.01.01 12:00:01"}},
      {"T binary 23:59:59.999 is the next midnight", 'T', 8, 0, Le32Pair(2451545, 86399999),
       {"Yh%", "02.01.2000 00:00:00", "01.02.2000 00:00:00", "2000.01.02 00:00:00"}},
      {"T binary 23:59:59.999 of the last day stays in it", 'T', 8, 0, Le32Pair(5373484, 86399999),
       {"\x2c\xfe\x51", "31.12.9999 23:59:59", "12.31.9999 23:59:59", "9999.12.31 23:59:59"}},
      {"T binary one day's milliseconds is no time", 'T', 8, 0, Le32Pair(2451545, 86400000),
       {std::string(14, ' '), std::string(19, ' '), std::string(19, ' '), std::string(19, ' ')}},
      {"T binary damaged milliseconds", 'T', 8, 0, Le32Pair(2451545, 0xFFFFFFFF),
       {std::string(14, ' '), std::string(19, ' '), std::string(19, ' '), std::string(19, ' ')}},
      {"T text", 'T', 14, 0, Text("20240229235958"),
       {"20240229235958", "29.02.2024 23:59:58", "02.29.2024 23:59:58", "2024.02.29 23:59:58"}},
      {"T text hour 24", 'T', 14, 0, Text("20240229240000"),
       {std::string(14, ' '), std::string(19, ' '), std::string(19, ' '), std::string(19, ' ')}},
      {"T text negative minute", 'T', 14, 0, Text("2024022901-500"),
       {std::string(14, ' '), std::string(19, ' '), std::string(19, ' '), std::string(19, ' ')}},
  };
  for (const DisplayCase& c : cases) {
    for (int format = 0; format <= 3; ++format) {
      SCOPED_TRACE(std::string(c.what) + ", dateFormat " + std::to_string(format));
      auto table = OneField(c.type, c.width, c.decimals);
      SetDateOptions(*table, format, '.');
      PutBytes(*table, 0, c.stored);
      const std::string& expected = c.byFormat[c.byFormat.size() == 1 ? 0 : size_t(format)];
      EXPECT_EQ(std::string(FieldText(*table, 0)), expected);
    }
  }
}

// The display of N and F fields is the decimal conversion of the stored text printed with
// "%<width>.<decimals>f": checked against printf itself for hand-picked and random texts.
std::string PrintfDisplay(const std::string& stored, int width, int decimals) {
  char text[600];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, std::strtod(stored.c_str(), nullptr));
  std::string out = text;
  if (decimals != 0 && width - decimals == 1 && out[0] == '0') out.erase(0, 1);
  return out;
}

// A damaged numeric field is read as far as its decimal digits go: the C library's
// hexadecimal and special forms never turn it into another number.
TEST(FieldText, DamagedNumericTextReadsOnlyItsDecimalDigits) {
  struct Case {
    const char* stored;
    const char* shown;
    double number;
  };
  const Case cases[] = {
      {"  0x1A    ", "      0.00", 0},   {"  inf     ", "      0.00", 0},  {"nan       ", "      0.00", 0},
      {" -INFINITY", "      0.00", 0},   {"  12x4    ", "     12.00", 12}, {"   1e     ", "      1.00", 1},
      {"  2e+     ", "      2.00", 2},   {"  1.5e2   ", "    150.00", 150}, {" -.5e-1   ", "     -0.05", -0.05},
      {"          ", "          ", 0},  // never stored: shown blank, counted as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto table = OneField('N', 10, 2);
    PutText(*table, 0, c.stored);
    EXPECT_STREQ(FieldText(*table, 0), c.shown);
    EXPECT_DOUBLE_EQ(FieldNumber(*table, 0), c.number);
  }
}

TEST(FieldText, NumericDisplayIsPrintfOfTheConvertedValue) {
  struct Case {
    int width, decimals;
    std::string stored;
  };
  std::vector<Case> cases = {
      {5, 2, "-0.00"}, {5, 0, "   -0"}, {5, 2, "    -"}, {5, 2, "   +5"}, {6, 2, "  1e3 "}, {6, 2, "12.345"},
      {8, 2, " 0012.5 "}, {4, 0, "1.5 "}, {4, 0, "2.5 "}, {6, 3, ".0005 "}, {3, 2, ".5 "}, {3, 2, "-.5"},
      {3, 1, "9.9"}, {5, 2, std::string("1\0 34", 5)}, {20, 5, "1234567890.12345    "},
      {20, 6, "1234567890.123456   "}, {20, 0, "12345678901234567890"}, {16, 0, "9007199254740993"},
      {5, 2, "     "}, {5, 2, "  .  "},
  };
  uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state >> 33);
  };
  for (int k = 0; k < 20000; ++k) {
    int width = 1 + int(next() % 20);
    int decimals = width > 2 ? int(next() % uint32_t(width - 1)) : 0;
    std::string text;
    if (next() % 4 == 0) text += '-';
    int whole = int(next() % 12);
    for (int d = 0; d < whole; ++d) text += char('0' + next() % 10);
    if (next() % 3) {
      text += '.';
      int fraction = int(next() % uint32_t(decimals + 2));
      for (int d = 0; d < fraction; ++d) text += char('0' + next() % 10);
    }
    if (int(text.size()) > width) text.resize(size_t(width));
    text.insert(0, size_t(width) - text.size(), ' ');
    cases.push_back({width, decimals, text});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE("N(" + std::to_string(c.width) + "," + std::to_string(c.decimals) + ") '" + c.stored + "'");
    auto table = OneField('N', c.width, c.decimals);
    PutText(*table, 0, c.stored);
    // A field of blanks only shows blank; every other text shows as printf shows its value.
    const bool blank = c.stored.find_first_not_of(' ') == std::string::npos;
    ASSERT_EQ(std::string(FieldText(*table, 0)), blank ? c.stored : PrintfDisplay(c.stored, c.width, c.decimals));
  }
}

TEST(FieldText, SeparatorAndMemoNumbers) {
  auto table = MakeTable({{"T", 'T', 8, 0}, {"D", 'D', 8, 0}, {"M", 'M', 10, 0}});
  PutBytes(*table, 0, Le32Pair(2451545, 43200000));
  PutText(*table, 1, "19991231");
  PutText(*table, 2, "       123");
  SetDateOptions(*table, 3, '-');
  EXPECT_STREQ(FieldText(*table, 0), "2000-01-01 12:00:00");
  EXPECT_STREQ(FieldText(*table, 1), "1999-12-31");
  SetDateOptions(*table, 1, '/');
  EXPECT_STREQ(FieldText(*table, 1), "31/12/1999");
  SetDateOptions(*table, 1, '\0');
  EXPECT_STREQ(FieldText(*table, 1), "31.12.1999");
  // A percent sign would be read as a conversion of the format; the default stands in.
  SetDateOptions(*table, 2, '%');
  EXPECT_STREQ(FieldText(*table, 1), "12.31.1999");
  EXPECT_STREQ(FieldText(*table, 0), "01.01.2000 12:00:00");
  // Sorting adds 4 to get raw text; invalid dates still show the wider blank.
  SetDateOptions(*table, 5, '.');
  EXPECT_STREQ(FieldText(*table, 1), "19991231");
  table->memoAsNumber = 1;
  EXPECT_STREQ(FieldText(*table, 2), "       123");
}

TEST(FieldRawText, TrimModes) {
  const struct {
    int mode;
    const char* expected;
  } cases[] = {{0, "  ab c  "}, {1, "  ab c"}, {2, "ab c  "}, {3, "ab c"}, {7, "  ab c  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto table = OneField('C', 8);
    PutText(*table, 0, "  ab c  ");
    table->trimMode = c.mode;
    EXPECT_STREQ(FieldRawText(*table, 0), c.expected);
    EXPECT_STREQ(FieldText(*table, 0), c.expected);
  }
  auto table = OneField('C', 8);
  PutText(*table, 0, "        ");
  table->trimMode = 3;
  EXPECT_STREQ(FieldRawText(*table, 0), "");
}

TEST(FieldText, WideCharacterFieldIsWholeAndNeighboursUntouched) {
  // 16-bit width: 256 bytes (width byte 0, decimals byte 1).
  auto table = MakeTable({{"WIDE", 'C', 256, 0}, {"N", 'N', 3, 0}});
  std::string wide(256, 'x');
  PutText(*table, 0, wide);
  PutText(*table, 1, " 42");
  EXPECT_EQ(std::string(FieldText(*table, 0)), wide);
  EXPECT_EQ(DisplayWidth(*table, 0), 256);
  EXPECT_STREQ(FieldText(*table, 1), " 42");
}

// Values typed by the user, stored after the caller blanked the field.
struct StoreCase {
  const char* what;
  char type;
  int width;
  int decimals;
  int dateFormat;
  const char* text;
  double value;
  std::vector<uint8_t> expected;
};

TEST(StoreFieldValue, EveryType) {
  const StoreCase cases[] = {
      {"N 5.2 12.3", 'N', 5, 2, 1, "12.3", 12.3, Text("12.30")},
      {"N 5.2 123.4 does not fit", 'N', 5, 2, 1, "123.4", 123.4, Text("     ")},
      {"N 5.2 -1.5", 'N', 5, 2, 1, "-1.5", -1.5, Text("-1.50")},
      {"N 3.2 0.5", 'N', 3, 2, 1, "0.5", 0.5, Text(".50")},
      {"N 3.2 1.5 does not fit", 'N', 3, 2, 1, "1.5", 1.5, Text("   ")},
      {"N 3.2 -0.5 does not fit", 'N', 3, 2, 1, "-0.5", -0.5, Text("   ")},
      {"N 10.0 eleven digits", 'N', 10, 0, 1, "12345678901", 12345678901.0, Text("          ")},
      {"N 10.0 ten digits", 'N', 10, 0, 1, "1234567890", 1234567890.0, Text("1234567890")},
      {"N 4.0 rounds", 'N', 4, 0, 1, "-2.5", -2.5, Text("  -2")},
      {"N not a number", 'N', 6, 2, 1, "nan", NAN, Text("      ")},
      {"N infinite", 'N', 6, 0, 1, "inf", INFINITY, Text("      ")},
      {"F 8.3", 'F', 8, 3, 1, "3.14159", 3.14159, Text("   3.142")},
      {"I 3e9 stores 0", 'I', 4, 0, 1, "3e9", 3e9, {0, 0, 0, 0}},
      {"I -7.9 truncates", 'I', 4, 0, 1, "-7.9", -7.9, {0xF9, 0xFF, 0xFF, 0xFF}},
      {"I lowest", 'I', 4, 0, 1, "", -2147483648.0, {0, 0, 0, 0x80}},
      {"I not a number", 'I', 4, 0, 1, "", NAN, {0, 0, 0, 0}},
      {"Y -1.23456", 'Y', 8, 0, 1, "-1.23456", -1.23456, Le64(uint64_t(int64_t(-12345)))},
      {"Y 0.29 is not cut by binary rounding", 'Y', 8, 0, 1, "0.29", 0.29, Le64(2900)},
      {"Y beyond range stores 0", 'Y', 8, 0, 1, "1e300", 1e300, Le64(0)},
      {"B double", 'B', 8, 0, 1, "2.5", 2.5, DoubleBytes(2.5)},
      {"B memo pointer is not a double", 'B', 10, 0, 1, "2.5", 2.5, Text("          ")},
      {"L yes", 'L', 1, 0, 1, "yes", 0, Text("Y")},
      {"L x", 'L', 1, 0, 1, "x", 0, Text(" ")},
      {"L f", 'L', 1, 0, 1, "f", 0, Text("F")},
      {"L empty", 'L', 1, 0, 1, "", 0, Text(" ")},
      {"C cut to width", 'C', 5, 0, 1, "hello world", 0, Text("hello")},
      {"C short not padded past blank", 'C', 5, 0, 1, "ab", 0, Text("ab   ")},
      {"D 31.12.1999 day first", 'D', 8, 0, 1, "31.12.1999", 0, Text("19991231")},
      {"D 00.12.1999 blanks", 'D', 8, 0, 1, "00.12.1999", 0, Text("        ")},
      {"D month first", 'D', 8, 0, 2, "12.31.1999", 0, Text("19991231")},
      {"D year first", 'D', 8, 0, 3, "1999-12-31", 0, Text("19991231")},
      {"D raw", 'D', 8, 0, 0, "19991231xyz", 0, Text("19991231")},
      {"D raw month 00 blanks", 'D', 8, 0, 0, "19990031", 0, Text("        ")},
      {"D 31 February is not written", 'D', 8, 0, 1, "31.02.2002", 0, Text("        ")},
      {"D month 13 is not written", 'D', 8, 0, 1, "01.13.2002", 0, Text("        ")},
      {"D only the first 10 characters count", 'D', 8, 0, 1, "31.12.199912", 0, Text("19991231")},
      {"D short text", 'D', 8, 0, 1, "3.4.", 0, Text("        ")},
      {"T text day first", 'T', 14, 0, 1, "31.12.1999 23:59:58", 0, Text("19991231235958")},
      {"T text raw", 'T', 14, 0, 0, "20000101120000", 0, Text("20000101120000")},
      {"T text minute 60 not written", 'T', 14, 0, 1, "31.12.1999 23:60:00", 0, Text(std::string(14, ' '))},
      {"T binary year first", 'T', 8, 0, 3, "2000-01-01 12:00:00", 0, Le32Pair(2451545, 43200000)},
      {"T binary day first", 'T', 8, 0, 1, "29.02.2024 00:00:01", 0, Le32Pair(2460370, 1000)},
      {"T binary month 13 not written", 'T', 8, 0, 1, "01.13.2024 00:00:01", 0, Le32Pair(0, 0)},
      {"T binary date only", 'T', 8, 0, 1, "01.01.2000", 0, Le32Pair(2451545, 0)},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = OneField(c.type, c.width, c.decimals);
    SetDateOptions(*table, c.dateFormat, '.');
    BlankField(*table, 0);
    StoreFieldValue(*table, 0, c.text, c.value);
    std::string stored = Stored(*table, 0);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), c.expected);
  }
}

// Values that must arrive whole: what does not fit is refused and the old bytes stay.
TEST(StoreFittingValue, RefusesWhatTheFieldCannotHoldAndKeepsTheBytes) {
  struct Case {
    const char* what;
    char type;
    int width, decimals;
    const char* text;
    double value;
    bool stored;
  };
  const Case cases[] = {
      {"N fits", 'N', 5, 2, "", 12.3, true},
      {"N too wide", 'N', 5, 2, "", 123.4, false},
      {"N not finite", 'N', 6, 0, "", INFINITY, false},
      {"F fits", 'F', 8, 3, "", 3.5, true},
      {"I highest", 'I', 4, 0, "", 2147483647.0, true},
      {"I past the range", 'I', 4, 0, "", 3e9, false},
      {"I not a number", 'I', 4, 0, "", NAN, false},
      {"Y in range", 'Y', 8, 0, "", -1.5, true},
      {"Y past the range", 'Y', 8, 0, "", 1e300, false},
      {"B double", 'B', 8, 0, "", 2.5, true},
      {"B not finite", 'B', 8, 0, "", NAN, false},
      {"B memo pointer", 'B', 10, 0, "", 2.5, false},
      {"C fits with trailing blanks", 'C', 3, 0, "abc   ", 0, true},
      {"C too long", 'C', 3, 0, "abcd", 0, false},
      {"L stores as usual", 'L', 1, 0, "T", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = OneField(c.type, c.width, c.decimals);
    const size_t offset = table->fields[0].Offset();
    std::fill_n(table->recordBuffer.begin() + ptrdiff_t(offset), c.width, uint8_t('#'));
    const std::string before = Stored(*table, 0);
    EXPECT_EQ(StoreFittingValue(*table, 0, c.text, c.value), c.stored);
    if (c.stored) {
      EXPECT_NE(Stored(*table, 0), before);
    } else {
      EXPECT_EQ(Stored(*table, 0), before);
    }
  }
}

TEST(StoreFieldValue, TypedDateRoundTripsThroughDisplayInEveryFormat) {
  for (int format = 0; format <= 3; ++format) {
    for (const char* stored : {"19991231", "20000229", "00010101", "99991231"}) {
      SCOPED_TRACE(std::string(stored) + " format " + std::to_string(format));
      auto table = MakeTable({{"D", 'D', 8, 0}, {"T", 'T', 8, 0}, {"S", 'T', 14, 0}});
      SetDateOptions(*table, format, '/');
      PutText(*table, 0, stored);
      std::string shown = FieldText(*table, 0);
      BlankField(*table, 0);
      StoreFieldValue(*table, 0, shown.c_str(), 0);
      EXPECT_EQ(Stored(*table, 0), stored);
      // The same date with a time in a binary and a text date-time.
      std::string withTime = format == 0 ? shown + "071509" : shown + " 07:15:09";
      StoreFieldValue(*table, 1, withTime.c_str(), 0);
      StoreFieldValue(*table, 2, withTime.c_str(), 0);
      EXPECT_EQ(Stored(*table, 2), std::string(stored) + "071509");
      if (format > 0) {
        EXPECT_EQ(std::string(FieldText(*table, 1)), std::string(FieldText(*table, 2)));
      }
    }
  }
}

TEST(StoreFieldValue, StoredNumbersDisplayAsStored) {
  auto table = MakeTable({{"A", 'N', 3, 2}, {"B", 'Y', 8, 0}, {"C", 'I', 4, 0}, {"D", 'B', 8, 3}});
  StoreFieldValue(*table, 0, "0.5", 0.5);
  StoreFieldValue(*table, 1, "-1.23456", -1.23456);
  StoreFieldValue(*table, 2, "-7.9", -7.9);
  StoreFieldValue(*table, 3, "2.71828", 2.71828);
  EXPECT_STREQ(FieldText(*table, 0), ".50");
  EXPECT_EQ(std::string(FieldText(*table, 1)), std::string(17, ' ') + "-1.2345");
  EXPECT_STREQ(FieldText(*table, 2), "         -7");
  EXPECT_STREQ(FieldText(*table, 3), "               2.718");
  EXPECT_DOUBLE_EQ(FieldNumber(*table, 0), 0.5);
  EXPECT_DOUBLE_EQ(FieldNumber(*table, 1), -1.2345);
  EXPECT_DOUBLE_EQ(FieldNumber(*table, 2), -7);
  EXPECT_DOUBLE_EQ(FieldNumber(*table, 3), 2.71828);
}

TEST(FieldNumber, ByType) {
  auto table = MakeTable({{"N", 'N', 8, 2}, {"C", 'C', 5, 0}, {"BM", 'B', 10, 0}, {"D", 'D', 8, 0}});
  PutText(*table, 0, "  -12.50");
  PutText(*table, 1, "12345");
  PutText(*table, 2, "        12");
  PutText(*table, 3, "19991231");
  EXPECT_DOUBLE_EQ(FieldNumber(*table, 0), -12.5);
  EXPECT_EQ(FieldNumber(*table, 1), 0);
  EXPECT_EQ(FieldNumber(*table, 2), 0);
  EXPECT_EQ(FieldNumber(*table, 3), 0);
  EXPECT_EQ(FieldNumber(*table, 7), 0);  // no such column, no computed columns
}

TEST(DecodeDate, BinaryDaysAgreeWithDayByDayCounting) {
  // Reference: walk the calendar from 1 January of year 0 and compare at every day of a
  // sample that covers each year's start and end.
  auto table = OneField('T', 8);
  int64_t julian = kJulianBase + 1;
  for (int year = 0; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      int days = DaysInMonth(year, month);
      for (int day = 1; day <= days; ++day, ++julian) {
        bool sample = (year < 5 || year % 97 == 0 || year > 9995 || (month == 2 && day >= 28) ||
                       (month == 12 && day == 31) || (month == 1 && day == 1));
        if (!sample) continue;
        PutBytes(*table, 0, Le32Pair(uint32_t(julian), 45296000));
        DateParts p = DecodeDate(*table, 0);
        ASSERT_EQ(p.year, year) << julian;
        ASSERT_EQ(p.month, month) << julian;
        ASSERT_EQ(p.day, day) << julian;
        ASSERT_EQ(p.hour, 12);
        ASSERT_EQ(p.minute, 34);
        ASSERT_EQ(p.second, 56);
        ASSERT_EQ(DateToJulian(year, month, day), julian);
      }
    }
  }
  EXPECT_EQ(julian - 1, kLastJulianDay);
}

TEST(DecodeDate, TextFieldsShorterThanTheirDigitsStopAtTheField) {
  // A damaged D field of width 6 must not read its neighbour's bytes as the day.
  auto table = MakeTable({{"D", 'D', 6, 0}, {"C", 'C', 2, 0}});
  PutText(*table, 0, "199912");
  PutText(*table, 1, "31");
  DateParts p = DecodeDate(*table, 0);
  EXPECT_EQ(p.year, 1999);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 0);
  EXPECT_EQ(DateIsValid(*table, 0), -1);
}

TEST(Widths, DisplayAndColumn) {
  auto table = MakeTable({{"BD", 'B', 8, 0},
                          {"BM", 'B', 10, 0},
                          {"GG", 'G', 4, 0},
                          {"I", 'I', 4, 0},
                          {"MEMOFIELDXY", 'M', 10, 0},
                          {"D", 'D', 8, 0},
                          {"T", 'T', 8, 0},
                          {"Y", 'Y', 8, 0},
                          {"LONGNAME", 'C', 3, 0},
                          {"N", 'N', 7, 2}});
  struct Case {
    int field, format, display, column;
  } cases[] = {{0, 1, 20, 20}, {1, 1, 10, 10}, {2, 1, 10, 10}, {3, 1, 11, 11}, {4, 1, 10, 11},
               {5, 1, 10, 10}, {5, 0, 8, 8},   {6, 1, 19, 19}, {6, 0, 8, 8},   {7, 0, 24, 24},
               {8, 0, 3, 9},   {9, 0, 7, 7},   {10, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    table->dateFormat = c.format;
    EXPECT_EQ(DisplayWidth(*table, c.field), c.display);
    EXPECT_EQ(ColumnWidth(*table, c.field), c.column);
  }
  table->computedColumns = std::make_unique<ColumnTable>();
  table->computedColumns->computedCount = 1;
  EXPECT_EQ(DisplayWidth(*table, 10), 20);
  EXPECT_EQ(ColumnWidth(*table, 10), 20);
}

TEST(MemoBlockNumber, BinaryAndText) {
  auto table = MakeTable({{"A", 'M', 4, 0}, {"B", 'M', 10, 0}, {"C", 'M', 10, 0}, {"D", 'M', 10, 0}});
  PutBytes(*table, 0, {0x10, 0x27, 0, 0});
  PutText(*table, 1, "   42.9   ");
  PutText(*table, 2, "9999999999");
  PutText(*table, 3, "1e300     ");
  EXPECT_EQ(MemoBlockNumber(*table, 0), 10000);
  EXPECT_EQ(MemoBlockNumber(*table, 1), 42);
  EXPECT_EQ(MemoBlockNumber(*table, 2), 9999999999);
  EXPECT_EQ(MemoBlockNumber(*table, 3), 0);
}

TEST(StoreDateTimeFromClock, LocalTime) {
  auto table = MakeTable({{"D", 'D', 8, 0}, {"T", 'T', 8, 0}});
  std::tm when{};
  when.tm_year = 124;
  when.tm_mon = 1;
  when.tm_mday = 29;
  when.tm_hour = 13;
  when.tm_min = 14;
  when.tm_sec = 15;
  when.tm_isdst = -1;
  std::time_t clock = std::mktime(&when);
  StoreDateTimeFromClock(*table, 0, clock);
  StoreDateTimeFromClock(*table, 1, clock);
  EXPECT_EQ(Stored(*table, 0), "20240229");
  SetDateOptions(*table, 3, '-');
  EXPECT_STREQ(FieldText(*table, 1), "2024-02-29 13:14:15");
}

TEST(FieldText, SampleTablesWrittenByOtherPrograms) {
  struct Case {
    const char* file;
    const char* field;
    int format;
    const char* expected;
  } cases[] = {
      {"dbase_31.dbf", "PRODUCTID", 1, "          1"},
      {"dbase_31.dbf", "UNITPRICE", 1, "                 18.0000"},
      {"dbase_31.dbf", "UNITSINSTO", 1, "         39"},
      {"dbase_31.dbf", "DISCONTINU", 1, "F"},
      {"dbase_03.dbf", "Date_Visit", 1, "12.07.2005"},
      {"dbase_03.dbf", "Date_Visit", 0, "20050712"},
      {"dbase_03.dbf", "Max_PDOP", 1, "  5.2"},
      {"dbase_03.dbf", "GPS_Second", 1, "  226625.000"},
      {"dbase_03.dbf", "Northing", 1, "      557904.898"},
      {"dbase_03.dbf", "Std_Dev", 1, "        0.897088"},
      {"dbase_30.dbf", "CATDATE", 3, "1999.03.05"},
      {"dbase_30.dbf", "ACQVALUE", 1, "            "},  // blanks: null to other readers
      {"dbase_30.dbf", "UPDATED", 1, "20.04.2006 17:13:05"},  // stored as 17:13:04.999
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.field);
    auto table = OpenTableFile(std::string(ZELT_TEST_DATA) + "/fixtures/" + c.file);
    ASSERT_NE(table, nullptr);
    SetDateOptions(*table, c.format, '.');
    ASSERT_EQ(ReadRecord(*table, 0), 1);
    int i = FieldIndexByName(*table, c.field);
    ASSERT_GE(i, 0);
    EXPECT_STREQ(FieldText(*table, i), c.expected);
  }
}

}  // namespace
}  // namespace zelt

namespace zelt {
namespace {

// Storing into a memo field writes a new memo and puts its block number into the field, in
// the pointer form of each layout; the memo reads back as typed.
TEST(StoreFieldValue, MemoFieldWritesTheTextAndItsBlockNumber) {
  for (int variant : {kDBase3, kDBase4, kFoxPro, kVisualFoxPro}) {
    SCOPED_TRACE(variant);
    test::TempDir dir;
    std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NAME", 'C', 8), MakeFieldDescriptor("NOTES", 'M', 10)};
    ASSERT_EQ(CreateTableFile(dir.File("t.dbf"), fields, variant, 64, true), 1);
    auto table = OpenTableFile(dir.File("t.dbf"));
    ASSERT_TRUE(table);
    BlankRecord(*table);
    EXPECT_STREQ(FieldText(*table, 1), "Empty memo");
    StoreFieldValue(*table, 1, "first line\r\nsecond line", 0);
    EXPECT_GT(MemoBlockNumber(*table, 1), 0);
    EXPECT_STREQ(FieldText(*table, 1), "Full memo ");
    std::optional<std::string> back = ReadMemo(*table, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "first line\r\nsecond line");
  }
}

}  // namespace
}  // namespace zelt
