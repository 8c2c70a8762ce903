// Arithmetic: the grammar's consequences, the functions, the quotient check, the stack
// limit and the length limit, each as the user would see the result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "expr/arithmetic.h"

namespace zelt {
namespace {

struct Case {
  const char* text;
  bool ok;
  double value;
};

TEST(EvaluateArithmetic, GrammarFunctionsAndErrors) {
  const Case cases[] = {
      // unary minus only where a U may start
      {"--5", false, 0},
      {"10--2", true, 12},
      {"2*-3", true, -6},
      {"-(2+3)", true, -5},
      {"+5", false, 0},
      {"-2^2", true, 4},
      {"2^-2", true, 0.25},
      {"2^3^2", true, 512},
      {"2+3*4", true, 14},
      {"(2+3)*4", true, 20},
      {"10-4-3", true, 3},
      {"24/4/3", true, 2},
      {" 7 ", true, 7},
      {"", false, 0},
      {"   ", false, 0},
      {"1:2", false, 0},
      {"(1", false, 0},
      {"1)", false, 0},
      {"2 3", false, 0},
      {"1#", false, 0},
      // numbers
      {".5", true, 0.5},
      {"5.", true, 5},
      {".", false, 0},
      {"1.2.3", false, 0},
      {"1e3", true, 1000},
      {"1E+2", true, 100},
      {"1E-2", true, 0.01},
      {"1E", true, 1},
      {"1E0001", false, 0},  // three exponent digits, then a number where none may stand
      {"1E999", false, 0},   // range error of the conversion
      // quotient check
      {"7/0", false, 0},
      {"7/-0", false, 0},
      {"0/0", false, 0},
      {"-7/0", false, 0},
      {"1E300/1E-300", false, 0},
      {"-1E300/1E-300", true, -HUGE_VAL},
      {"1E300*1E300", true, HUGE_VAL},  // only quotients are checked
      // functions
      {"SQRT (16)", true, 4},
      {"sqrt(16)", true, 4},
      {"SQR(3)", true, 9},
      {"COSX(1)", false, 0},
      {"COS(0)", true, 1},
      {"COSH(0)", true, 1},
      {"SIN(0)", true, 0},
      {"SINH(0)", true, 0},
      {"TAN(0)", true, 0},
      {"TANH(0)", true, 0},
      {"ACOS(1)", true, 0},
      {"ASIN(0)", true, 0},
      {"ATAN(0)", true, 0},
      {"EXP(0)", true, 1},
      {"LOG(1)", true, 0},
      {"LOG10(1000)", true, 3},
      {"POW10(2)", true, 1024},
      {"ABS(-3)", true, 3},
      {"ROUND(2.5)", true, 3},
      {"ROUND(-2.5)", true, -2},
      {"ROUND(-2.6)", true, -2},
      {"ROUND(-2.4)", true, -1},
      {"TRUNC(-2.6)", true, -2},
      {"TRUNC(2.6)", true, 2},
      {"TRUNC(3E9)", true, -2147483648.0},
      {"ROUND(-3E9)", true, -2147483648.0},
      {"ABS 3", false, 0},
      {"ABS(1,2)", false, 0},
      {"X", false, 0},
      {"2*ABS(-2)^2", true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ArithmeticResult r = EvaluateArithmetic(c.text);
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok) EXPECT_DOUBLE_EQ(r.value, c.value);
    else EXPECT_EQ(r.value, 0);
  }
}

TEST(EvaluateArithmetic, DomainErrorsOfFunctionsDoNotFail) {
  EXPECT_TRUE(std::isnan(EvaluateArithmetic("SQRT(-1)").value));
  EXPECT_TRUE(EvaluateArithmetic("LOG(0)").ok);
}

std::string Nested(int depth, const std::string& inner) {
  return std::string(size_t(depth), '(') + inner + std::string(size_t(depth), ')');
}

TEST(EvaluateArithmetic, ThirtyEntryStack) {
  ArithmeticResult r = EvaluateArithmetic(Nested(27, "5"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 5);
  EXPECT_FALSE(EvaluateArithmetic(Nested(28, "5")).ok);
  // A right-grouping chain keeps every base on the stack: "2^" takes two entries each.
  std::string chain;
  for (int i = 0; i < 14; ++i) chain += "1^";
  EXPECT_TRUE(EvaluateArithmetic(chain + "1").ok);
  chain += "1^";
  EXPECT_FALSE(EvaluateArithmetic(chain + "1").ok);
}

TEST(EvaluateArithmetic, TextsLongerThanTheBufferAreErrors) {
  std::string text = "1" + std::string(77, ' ') + "+1";  // 80 characters
  EXPECT_FALSE(EvaluateArithmetic(text).ok);
  text.erase(1, 1);  // 79
  EXPECT_TRUE(EvaluateArithmetic(text).ok);
  EXPECT_FALSE(EvaluateArithmetic(std::string(100000, '(')).ok);
}

TEST(EvaluateArithmetic, CallersTextLeftUpperCasedOnSuccess) {
  std::string good = "sqrt(4)+abs(-1)";
  EXPECT_EQ(EvaluateArithmetic(good).value, 3);
  EXPECT_EQ(good, "SQRT(4)+ABS(-1)");
  std::string bad = "sqrt(4)+x";
  EXPECT_FALSE(EvaluateArithmetic(bad).ok);
  EXPECT_EQ(bad, "sqrt(4)+x");
}

TEST(EvaluateArithmetic, NumbersConvertExactlyAsTheLibraryDoes) {
  // Short numbers take a quicker conversion; it must give the very same doubles.
  uint64_t state = 12345;
  auto next = [&] { return state = state * 6364136223846793005ull + 1442695040888963407ull; };
  for (int i = 0; i < 200000; ++i) {
    std::string text = std::to_string(next() % 10000000000000000ull).substr(0, 1 + next() % 17);
    size_t dot = next() % (text.size() + 2);
    if (dot <= text.size()) text.insert(dot, ".");
    if (text == ".") continue;
    SCOPED_TRACE(text);
    ArithmeticResult r = EvaluateArithmetic(text);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.value, std::strtod(text.c_str(), nullptr));
  }
}

TEST(EvaluateArithmetic, EmbeddedNulIsABadCharacter) {
  EXPECT_FALSE(EvaluateArithmetic(std::string_view("1\0+2", 4)).ok);
}

}  // namespace
}  // namespace zelt
