// String functions: each function's results, nesting, positions from 0 and DTOS under every
// date format.
#include <gtest/gtest.h>

#include <string>

#include "expr/string_functions.h"
#include "table/open_table.h"

namespace zelt {
namespace {

struct Case {
  const char* text;
  const char* expanded;
};

std::string Expand(std::string text, int dateFormat = 0) {
  OpenTable table;
  table.dateFormat = dateFormat;
  ExpandStringFunctions(text, table);
  return text;
}

TEST(ExpandStringFunctions, EachFunction) {
  const Case cases[] = {
      {"LEFT(ABCDE,2)", "AB"},
      {"RIGHT(ABCDE,2)", "DE"},
      {"SUBSTR(ABCDE,1,2)", "BC"},
      {"LEFT(AB,5)", "AB"},
      {"RIGHT(AB,5)", "AB"},
      {"LEFT(ABC,-1)", "ABC"},
      {"LEFT(ABC,0)", ""},
      {"RIGHT(ABC,0)", ""},
      {"RIGHT(ABC,-2)", ""},
      {"LEFT(ABC)", "ABC"},
      {"RIGHT(ABC)", "ABC"},
      {"SUBSTR(ABC)", "ABC"},
      {"SUBSTR(ABCDE,2)", "CDE"},
      {"SUBSTR(ABCDE,2,-1)", "CDE"},
      {"SUBSTR(ABCDE,5,1)", ""},
      {"SUBSTR(ABCDE,-1,2)", ""},
      {"SUBSTR(ABCDE, 1 ,x)", ""},  // a count that is no number counts as 0
      {"SUBSTR(ABCDE,x,2)", "AB"},  // so does such a start
      {"TRIM(  A B  )", "A B"},
      {"LTRIM(  A  )", "A  "},
      {"RTRIM(  A  )", "  A"},
      {"trim( a )", "a"},
      {"SPACE(3)", "3"},
      {"REPLICATE(AB,3)", "AB,3"},
      {"X=LEFT(ABC,1)+Y", "X=A+Y"},
      {"LEFT(ABC,1)LEFT(XYZ,2)", "AXY"},
      {"TRIM(LEFT(  ABC,3))", "A"},
      {"LEFT(RIGHT(ABCDE,3),2)", "CD"},
      {"LEFT(A(B)C,3)", "A(B"},
      {"LEFT(ABC,2", "AB"},  // no closing parenthesis: the argument runs to the end
      {"NOFUNC(1)", "NOFUNC(1)"},
      {"ATRIM(X)", "AX"},
      {"LEFT(", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Expand(c.text), c.expanded);
  }
}

TEST(ExpandStringFunctions, DtosReadsTheDateFormatsPositions) {
  struct DateCase {
    int format;
    const char* text;
    const char* expanded;
  };
  const DateCase cases[] = {
      {0, "DTOS(20021231)", "20021231"},
      {1, "DTOS(31.12.2002)", "20021231"},
      {2, "DTOS(12/31/2002)", "20021231"},
      {3, "DTOS(2002-12-31)", "20021231"},
      {1, "DTOS(31.12.2002 23:59:58)", "20021231235958"},
      {0, "DTOS(20021231235958)", "20021231235958"},
      {1, "DTOS(1.2)", "      1."},  // too short: missing characters read as blanks
      {7, "DTOS(20021231)", "20021231"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Expand(c.text, c.format), c.expanded);
  }
}

TEST(ExpandStringFunctions, DeepNestingStaysBounded) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "TRIM(";
  text += "X";
  EXPECT_EQ(Expand(text).find("X") != std::string::npos, true);
}

}  // namespace
}  // namespace zelt
