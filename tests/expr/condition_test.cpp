// Conditions on a small table: every example of the language's edge cases, each operator in
// numeric and text form, compound conditions and their combination text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expr/arithmetic.h"
#include "expr/case_fold.h"
#include "expr/condition.h"
#include "expr/substitute.h"
#include "small_table.h"

namespace zelt {
namespace {

using test::Right;

class ConditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_,
                                  {{"NAME", 'C', 10},
                                   {"PRICE", 'N', 8, 2},
                                   {"FIRST", 'C', 6},
                                   {"LAST", 'C', 6},
                                   {"LOG", 'N', 4},
                                   {"LONGFIELDX", 'C', 3},
                                   {"DATE", 'D', 8},
                                   {"QTY", 'N', 3}},
                                  {{"ABCDEF", Right("12.50", 8), "JOHN", "SMITH", Right("5", 4), "abc", "20021231", Right("3", 3)},
                                   {"ABC", "", "", "", "", "", "20020101", ""},
                                   {"X", Right("60.00", 8), "", "", "", "", "20011231", ""}},
                                  "  *");
    ASSERT_TRUE(table_);
  }
  void Load(int row) { ASSERT_TRUE(ReadRecord(*table_, row)); }

  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

struct Case {
  const char* condition;
  int row;
  bool expected;
};

TEST_F(ConditionTest, EdgeCasesOfTheLanguage) {
  const Case cases[] = {
      {"5<10", 0, false},  // no field named: text, "5" against "1"
      {"NAME='ABC'", 0, true},  // over the shorter length
      {"NAME=''", 0, true},
      {"NAME=''", 2, true},
      {"NAME='X'", 2, true},
      {"NAME = 'X'", 2, false},  // the blanks belong to the texts
      {"NAME=='ABC'", 1, false},  // the field text keeps its trailing blanks
      {"NAME=='ABC       '", 1, true},
      {"PRICE*2>100", 2, true},
      {"PRICE*2>100", 0, false},
      {"PRICE*2>100", 1, false},  // blank price counts as 0
      {"PRICE=0", 1, true},
      {"NAME='AB+C'", 1, true},  // the plus inside quotes goes
      {"FIRST+LAST='JOHN  SMITH'", 0, true},
      {"FIRST+LAST>'JOHN  SMITH'", 0, false},
      {"LOG=5", 0, true},  // a field named like a function
      {"LOG*2=10", 0, true},
      {"LONGFIELDXY='abcY'", 0, true},  // first ten characters name a field
      {"DATE>'20020101'", 0, true},
      {"DATE>'20020101'", 1, false},
      {"DATE>'20020101'", 2, false},
      {"NAME", 0, false},  // no operator
      {"", 0, false},
      {"NAME~LEFT('CDEF',3)", 0, true},
      {"TRIM(NAME)=='ABCDEF'", 0, true},
      {"TRIM(LEFT(NAME,3))=='ABC'", 0, true},
      {"(NAME='ABC'", 0, true},  // unbalanced outer parenthesis stripped
      {"NAME='ABC')", 0, true},
      {"(NAME)='ABC'", 0, false},  // balanced: "(ABCDEF    )" against "ABC"
      {"PRICE>1E999", 0, false},  // arithmetic error: false
      {"PRICE<'x'", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.condition << " on row " << c.row);
    Load(c.row);
    EXPECT_EQ(EvaluateCondition(*table_, c.condition), c.expected ? '1' : '0');
  }
}

TEST_F(ConditionTest, EveryOperatorNumericAndText) {
  const Case cases[] = {
      // numeric: QTY is 3
      {"QTY=3", 0, true},    {"QTY==3", 0, true},  {"QTY~3", 0, true},   {"QTY<4", 0, true},
      {"QTY<3", 0, false},   {"QTY<<4", 0, true},  {"QTY>2", 0, true},   {"QTY>>3", 0, false},
      {"QTY<=3", 0, true},   {"QTY=<2", 0, false}, {"QTY>=3", 0, true},  {"QTY=>4", 0, false},
      {"QTY<>3", 0, false},  {"QTY><4", 0, true},  {"QTY~<3", 0, true},  {"QTY~<2", 0, false},
      {"QTY~>3", 0, true},   {"QTY~>4", 0, false}, {"QTY~=3", 0, false},
      // text: NAME is "ABCDEF    "
      {"NAME~'CDE'", 0, true},   {"NAME~'X'", 0, false},    {"NAME~''", 0, true},
      {"NAME<'B'", 0, true},     {"NAME<<'A'", 0, false},   {"NAME>'AA'", 0, true},
      {"NAME>>'B'", 0, false},   {"NAME<='ABC'", 0, true},  {"NAME=<'ABB'", 0, false},
      {"NAME>='ABC'", 0, true},  {"NAME=>'B'", 0, false},   {"NAME<>'ABC'", 0, false},
      {"NAME><'X'", 0, true},    {"NAME~<'Z'", 0, false},   {"NAME~>'A'", 0, false},
      {"NAME~='A'", 0, false},   {"NAME=='ABCDEF    '", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    Load(c.row);
    EXPECT_EQ(EvaluateCondition(*table_, c.condition), c.expected ? '1' : '0');
  }
}

TEST_F(ConditionTest, DateFormatOneWithDtos) {
  table_->dateFormat = 1;
  Load(0);
  EXPECT_EQ(EvaluateCondition(*table_, "DATE=DTOS('31.12.2002')"), '1');
  Load(1);
  EXPECT_EQ(EvaluateCondition(*table_, "DATE=DTOS('31.12.2002')"), '0');
  EXPECT_EQ(EvaluateCondition(*table_, "DATE<'20020102'"), '1');  // stored digits whatever the format
}

TEST_F(ConditionTest, IgnoreCaseAndLiteralBrackets) {
  Load(0);
  EXPECT_EQ(EvaluateCondition(*table_, "NAME='abc'"), '0');
  table_->ignoreCase = 1;
  EXPECT_EQ(EvaluateCondition(*table_, "NAME='abc'"), '1');
  EXPECT_EQ(EvaluateCondition(*table_, "LONGFIELDX=='ABC'"), '1');
  table_->upperCaseHook = [](char*, size_t) {};  // a routine that folds nothing replaces the built-in one
  EXPECT_EQ(EvaluateCondition(*table_, "NAME='abc'"), '0');
  table_->upperCaseHook = nullptr;
  table_->literalBrackets = 1;
  EXPECT_EQ(EvaluateCondition(*table_, "(NAME='ABC'"), '0');
  EXPECT_EQ(EvaluateCondition(*table_, "NAME='ABC')"), '0');
  EXPECT_EQ(EvaluateCondition(*table_, "NAME~'('"), '0');
}

TEST(CaseFold, AsciiAndCyrillicOfCodePage866) {
  std::string text = "az\xA0\xAF\xE0\xEF{AZ\x80\x9F\xF0";
  FoldUpperBuiltIn(text.data(), text.size());
  EXPECT_EQ(text, "AZ\x80\x8F\x90\x9F{AZ\x80\x9F\xF0");
}

TEST_F(ConditionTest, TooLongConditionsAreFalse) {
  Load(0);
  std::string literal(300, 'A');
  EXPECT_EQ(EvaluateCondition(*table_, "NAME>'" + literal + "'"), '0');
  EXPECT_EQ(EvaluateCondition(*table_, "NAME>'" + literal.substr(0, 240) + "'"), '1');
  EXPECT_FALSE(MatchRecord(*table_, "NAME='A'|" + std::string(1100, ' ')));
  // A numeric side longer than the evaluator's buffer is an arithmetic error.
  EXPECT_EQ(EvaluateCondition(*table_, "QTY=3" + std::string(80, ' ')), '0');
}

struct SubstitutionCase {
  const char* text;
  const char* substituted;
  int operatorPosition;
  bool numeric;
};

TEST_F(ConditionTest, SubstitutionRules) {
  const SubstitutionCase cases[] = {
      {"NAME='A'", "ABCDEF    =A", 10, false},
      {"name=\"A\"", "ABCDEF    =A", 10, false},
      {"'N<A'ME<1", "N<AME<1", 5, false},  // nothing inside quotes counts
      {"FIRST+LAST", "JOHN  SMITH ", -1, false},
      {"FIRST+'A+B'=X+1", "JOHN  AB=X1", 8, false},  // every plus goes, the operator moves with the text
      {"PRICE+1", "   12.50+1", -1, true},
      {"LOG*2", "   5*2", -1, true},
      {"XNAME NAMEX _NAME 1NAME", "XNAME NAMEX _NAME 1NAME", -1, false},
      {"LONGFIELDXY", "abcY", -1, false},
      {"QTY<>LOG", "  3<>   5", 3, true},
      {"a=b", "a=b", 1, false},
      {"'unclosed NAME", "unclosed NAME", -1, false},
  };
  Load(0);
  for (const SubstitutionCase& c : cases) {
    SCOPED_TRACE(c.text);
    Substitution s = SubstituteFields(*table_, c.text);
    EXPECT_EQ(s.text, c.substituted);
    EXPECT_EQ(s.operatorPosition, c.operatorPosition);
    EXPECT_EQ(s.numeric, c.numeric);
    EXPECT_FALSE(s.tooLong);
  }
  Substitution calc = SubstituteFields(*table_, "LOG*2");
  EXPECT_EQ(EvaluateArithmetic(calc.text).value, 10);
}

// A binary date-time goes into an expression as the digits a text date-time stores, taken to
// the nearest second: 12:59:59.999 compares equal to 13:00:00.
TEST(ConditionDateTimes, BinaryDateTimesCompareAsTheirNearestSecond) {
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"T", 'T', 8}},
                                    {{test::BinaryDateTime(2451545, 46799999)}, {test::BinaryDateTime(0, 0)}});
  ASSERT_TRUE(table);
  ASSERT_TRUE(ReadRecord(*table, 0));
  EXPECT_EQ(SubstituteFields(*table, "T='20000101130000'").text, "20000101130000=20000101130000");
  EXPECT_EQ(EvaluateCondition(*table, "T=='20000101130000'"), '1');
  EXPECT_EQ(EvaluateCondition(*table, "T>'20000101125959'"), '1');
  ASSERT_TRUE(ReadRecord(*table, 1));  // no moment: blanks
  EXPECT_EQ(SubstituteFields(*table, "T").text, std::string(14, ' '));
}

// Which field types make a condition numeric decides between a number and a text
// comparison, and the two disagree on every case below.
TEST(ConditionFieldTypes, NumericFlagFollowsTheFieldType) {
  auto le = [](uint64_t v, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
  };
  double real = 2.5;
  uint64_t realBits;
  std::memcpy(&realBits, &real, sizeof realBits);
  test::TempDir dir;
  auto table = test::OpenSmallTable(
      dir,
      {{"COUNT", 'I', 4}, {"MONEY", 'Y', 8, 4}, {"REAL", 'B', 8, 2}, {"FLT", 'F', 6, 1}, {"BLOB", 'B', 10},
       {"WHEN", 'T', 14}},
      {{le(10, 4), le(15000, 8), le(realBits, 8), Right("2.5", 6), Right("7", 10), "20021231235958"}});
  ASSERT_TRUE(table);
  table->dateFormat = 1;  // date-times still come in as their stored digits
  ASSERT_TRUE(ReadRecord(*table, 0));
  const Case cases[] = {
      {"COUNT>9", 0, true},               // as text "        10" is below "9"
      {"MONEY=1.5", 0, true},             // as text "1.5000" differs from "1.5"
      {"REAL*2=5", 0, true},              // the 8-byte double
      {"FLT>1", 0, true},                 // as text the leading blank is below "1"
      {"BLOB~'memo'", 0, true},           // a memo block number is no number to compare
      {"WHEN='20021231235958'", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(EvaluateCondition(*table, c.condition), c.expected ? '1' : '0');
  }
}

TEST_F(ConditionTest, AnsiTextIsShownInTheScreenCodePage) {
  // 0xC0 is the Windows capital A of Cyrillic; the DOS code page has it at 0x80.
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"NAME", 'C', 4}}, {{"\xC0\xC1"}});
  ASSERT_TRUE(table);
  table->ansiText = 1;
  ASSERT_TRUE(ReadRecord(*table, 0));
  EXPECT_EQ(SubstituteFields(*table, "NAME").text, "\x80\x81  ");
  // The table's own conversion routine, when it has one, replaces the built-in table.
  table->readTranslate = [](uint8_t* text, size_t length) { std::memset(text, 'x', length); };
  EXPECT_EQ(SubstituteFields(*table, "NAME").text, "xxxx");
  EXPECT_EQ(EvaluateCondition(*table, "NAME='xx'"), '1');
}

class CompoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_, {{"A", 'N', 1}, {"B", 'N', 1}, {"C", 'N', 1}},
                                  {{"1", "0", "3"}, {"0", "0", "3"}, {"0", "2", "0"}, {"1", "0", "0"}, {"0", "2", "3"}},
                                  "    *");
    ASSERT_TRUE(table_);
  }
  std::string Matches(std::string_view condition) {
    std::string result;
    for (int row = 0; row < 5; ++row) {
      EXPECT_TRUE(ReadRecord(*table_, row));
      result += MatchRecord(*table_, condition) ? '1' : '0';
    }
    return result;
  }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

TEST_F(CompoundTest, CombinationText) {
  struct Compound {
    const char* condition;
    const char* matches;  // per row
  };
  const Compound cases[] = {
      {"(A=1|B=2)&C=3", "10001"},
      {"A=1|B=2&C=3", "10011"},  // & binds tighter than |
      {"(A=1|B=2)", "10111"},
      {"((A=1)|(B=2))&(C=3)", "10001"},
      {"A=1&A=1&A=1", "10010"},
      {"(A=1|B=2", "00000"},  // unbalanced: nothing matches
      {"A=1)|(B=2", "00000"},  // balanced counts, but the combination is not an expression
      {"A=1|", "10010"},
      {"A=1|C", "10010"},  // a part without operator is false
      {"C=3", "11001"},
  };
  for (const Compound& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(Matches(c.condition), c.matches);
  }
}

TEST_F(CompoundTest, HideDeletedAndAllRecords) {
  EXPECT_EQ(Matches(kAllRecords), "11111");
  table_->hideDeleted = 1;
  EXPECT_EQ(Matches(kAllRecords), "11110");
  EXPECT_EQ(Matches("C=3"), "11000");
}

TEST_F(CompoundTest, LiteralBracketsMakeParenthesesOrdinary) {
  table_->literalBrackets = 1;
  // Unbalanced texts are no longer refused; a parenthesis is part of the compared text, so
  // "(1" is no number and only B=2 can hold.
  EXPECT_EQ(Matches("(A=1|B=2"), "00101");
}

TEST_F(CompoundTest, WorkAreaFollowsAChangedCondition) {
  AllocateConditionWorkArea(*table_);
  EXPECT_EQ(Matches("A=1"), "10010");
  EXPECT_EQ(Matches("C=3|B=2"), "11101");
  FreeConditionWorkArea(*table_);
  EXPECT_FALSE(table_->filterWork);
}

}  // namespace
}  // namespace zelt
