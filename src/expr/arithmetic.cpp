// Arithmetic evaluation: a scanner over the upper-cased text and a shift-reduce (SLR) parser
// with a fixed 30-entry stack, so nesting depth limits are the same on every run.
#include "expr/arithmetic.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace zelt {

namespace {

enum Token { kNumber, kFunction, kPlus, kMinus, kStar, kSlash, kCaret, kOpen, kClose, kColon, kEnd, kBad };

// Tried in this order as prefixes of the remaining text: longer names that share a start
// with a shorter one come first (COSH before COS, LOG10 before LOG, SQRT before SQR).
constexpr const char* kFunctionNames[] = {"ABS",   "ACOS",  "ASIN", "ATAN", "COSH", "COS",
                                          "EXP",   "LOG10", "LOG",  "POW10", "ROUND", "SINH",
                                          "SIN",   "SQRT",  "SQR",  "TANH", "TAN",  "TRUNC"};
enum Function { kAbs, kAcos, kAsin, kAtan, kCosh, kCos, kExp, kLog10, kLog, kPow10, kRound,
                kSinh, kSin, kSqrt, kSqr, kTanh, kTan, kTrunc };

// Conversion to a 32-bit signed integer as the processor does it: anything outside the range
// (and NaN) becomes the "integer indefinite" value.
int32_t TruncateToInt32(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
  return int32_t(x);
}

double ApplyFunction(int function, double x) {
  switch (function) {
    case kAbs: return std::fabs(x);
    case kAcos: return std::acos(x);
    case kAsin: return std::asin(x);
    case kAtan: return std::atan(x);
    case kCosh: return std::cosh(x);
    case kCos: return std::cos(x);
    case kExp: return std::exp(x);
    case kLog10: return std::log10(x);
    case kLog: return std::log(x);
    case kPow10: return std::pow(x, 10.0);  // x to the tenth, not ten to the x
    case kRound: return TruncateToInt32(x + 0.5);
    case kSinh: return std::sinh(x);
    case kSin: return std::sin(x);
    case kSqrt: return std::sqrt(x);
    case kSqr: return x * x;
    case kTanh: return std::tanh(x);
    case kTan: return std::tan(x);
    case kTrunc: return TruncateToInt32(x);
  }
  return 0;
}

class Scanner {
 public:
  explicit Scanner(const char* text) : p_(text) {}

  Token Next(double* value, int* function) {
    while (*p_ == ' ') ++p_;
    char c = *p_;
    if (c == '\0') return kEnd;
    if ((c >= '0' && c <= '9') || c == '.') return ScanNumber(value);
    if (c >= 'A' && c <= 'Z') {
      for (int f = 0; f < int(std::size(kFunctionNames)); ++f) {
        size_t n = std::strlen(kFunctionNames[f]);
        if (std::strncmp(p_, kFunctionNames[f], n) == 0) {
          p_ += n;
          *function = f;
          return kFunction;
        }
      }
      return kBad;
    }
    ++p_;
    switch (c) {
      case '+': return kPlus;
      case '-': return kMinus;
      case '*': return kStar;
      case '/': return kSlash;
      case '^': return kCaret;
      case '(': return kOpen;
      case ')': return kClose;
      case ':': return kColon;
      default: return kBad;
    }
  }

 private:
  Token ScanNumber(double* value) {
    const char* start = p_;
    bool dot = false;
    int digits = 0, fraction = 0;
    uint64_t mantissa = 0;
    for (;; ++p_) {
      if (*p_ >= '0' && *p_ <= '9') {
        if (++digits <= 15) mantissa = mantissa * 10 + uint64_t(*p_ - '0');
        if (dot) ++fraction;
      } else if (*p_ == '.' && !dot) {
        dot = true;
      } else {
        break;
      }
    }
    if (digits == 0) return kBad;  // a lone "."
    bool exponent = false;
    if (*p_ == 'E') {
      exponent = true;
      ++p_;
      if (*p_ == '+' || *p_ == '-') ++p_;
      for (int i = 0; i < 3 && *p_ >= '0' && *p_ <= '9'; ++i) ++p_;
    }
    if (!exponent && digits <= 15) {
      // Up to 15 digits and a power of ten up to 10^22 are exact doubles, so one division
      // gives the correctly rounded value, the same one the library conversion returns.
      static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      *value = double(mantissa) / kPowers[fraction];
      return kNumber;
    }
    char number[kMaxArithmeticLength + 1];
    size_t length = size_t(p_ - start);
    std::memcpy(number, start, length);
    number[length] = '\0';
    errno = 0;
    *value = std::strtod(number, nullptr);
    return errno == ERANGE ? kBad : kNumber;
  }

  const char* p_;
};

// Parser states of the SLR automaton for
//   E := E + T | E - T | T      T := T * F | T / F | F      F := U ^ F | U
//   U := - V | V                V := number | ( E ) | function ( E )
// Names say which items the state holds; "Operand" states expect the start of a V or U.
enum State {
  kStart,       // S' := .E (and the closure)
  kExprDone,    // S' := E. ; E := E.+T
  kTermInE,     // E := T. ; T := T.*F
  kFactorInT,   // T := F.
  kUnaryInF,    // F := U.^F ; F := U.
  kValueInU,    // U := V.
  kNegate,      // U := -.V
  kNumberDone,  // V := number.
  kOpenParen,   // V := (.E)
  kFunctionName,// V := function.(E)
  kAfterPlus,   // E := E+.T
  kAfterMinus,  // E := E-.T
  kAfterStar,   // T := T*.F
  kAfterSlash,  // T := T/.F
  kAfterCaret,  // F := U^.F
  kNegated,     // U := -V.
  kParenExpr,   // V := (E.)
  kFunctionOpen,// V := function(.E)
  kSum,         // E := E+T.
  kDifference,  // E := E-T.
  kProduct,     // T := T*F.
  kQuotient,    // T := T/F.
  kPower,       // F := U^F.
  kParenDone,   // V := (E).
  kFunctionExpr,// V := function(E.)
  kFunctionDone // V := function(E).
};

enum Symbol { kE, kT, kF, kU, kV };

struct Entry {
  State state;
  double value;
  int function;
};

constexpr int kStackSize = 30;  // entries, the start state included

class Parser {
 public:
  bool Push(State state, double value, int function = 0) {
    if (depth_ == kStackSize) return false;
    stack_[depth_++] = Entry{state, value, function};
    return true;
  }
  // Pops `count` entries and pushes the goto state for `symbol` over the exposed state.
  bool Reduce(int count, Symbol symbol, double value) {
    depth_ -= count;
    State next;
    if (!Goto(stack_[depth_ - 1].state, symbol, &next)) return false;
    return Push(next, value);
  }
  const Entry& At(int fromTop) const { return stack_[depth_ - 1 - fromTop]; }
  State Top() const { return stack_[depth_ - 1].state; }

 private:
  static bool Goto(State from, Symbol symbol, State* to) {
    switch (symbol) {
      case kE:
        if (from == kStart) *to = kExprDone;
        else if (from == kOpenParen) *to = kParenExpr;
        else if (from == kFunctionOpen) *to = kFunctionExpr;
        else return false;
        return true;
      case kT:
        if (from == kAfterPlus) *to = kSum;
        else if (from == kAfterMinus) *to = kDifference;
        else if (from == kStart || from == kOpenParen || from == kFunctionOpen) *to = kTermInE;
        else return false;
        return true;
      case kF:
        if (from == kAfterStar) *to = kProduct;
        else if (from == kAfterSlash) *to = kQuotient;
        else if (from == kAfterCaret) *to = kPower;
        else if (IsOperandState(from)) *to = kFactorInT;
        else return false;
        return true;
      case kU:
        if (!IsOperandState(from) && from != kAfterStar && from != kAfterSlash && from != kAfterCaret) return false;
        *to = kUnaryInF;
        return true;
      case kV:
        if (from == kNegate) *to = kNegated;
        else if (IsOperandState(from) || from == kAfterStar || from == kAfterSlash || from == kAfterCaret) *to = kValueInU;
        else return false;
        return true;
    }
    return false;
  }
  static bool IsOperandState(State s) {
    return s == kStart || s == kOpenParen || s == kFunctionOpen || s == kAfterPlus || s == kAfterMinus;
  }

  Entry stack_[kStackSize];
  int depth_ = 0;
};

bool StartsValue(State s) {
  switch (s) {
    case kStart: case kOpenParen: case kFunctionOpen: case kAfterPlus: case kAfterMinus:
    case kAfterStar: case kAfterSlash: case kAfterCaret: case kNegate:
      return true;
    default:
      return false;
  }
}

// Tokens that may follow a complete E, T, F, U or V (the follow sets of the grammar).
bool EndsExpression(Token t) { return t == kPlus || t == kMinus || t == kClose || t == kEnd; }
bool EndsTerm(Token t) { return EndsExpression(t) || t == kStar || t == kSlash; }
bool EndsUnary(Token t) { return EndsTerm(t) || t == kCaret; }

ArithmeticResult Evaluate(const char* text) {
  Scanner scanner(text);
  Parser parser;
  parser.Push(kStart, 0);
  double value = 0;
  int function = 0;
  Token token = scanner.Next(&value, &function);
  for (;;) {
    State s = parser.Top();
    bool ok = true;
    // Shifts of the tokens that begin a value, in every state that expects one.
    if (StartsValue(s) && (token == kNumber || token == kOpen || token == kFunction ||
                           (token == kMinus && s != kNegate))) {
      State next = token == kNumber ? kNumberDone
                   : token == kOpen ? kOpenParen
                   : token == kFunction ? kFunctionName
                                        : kNegate;
      if (!parser.Push(next, value, function)) return {};
      token = scanner.Next(&value, &function);
      continue;
    }
    switch (s) {
      case kExprDone:
      case kParenExpr:
      case kFunctionExpr:
        if (token == kEnd && s == kExprDone) return {parser.At(0).value, true};
        if (token == kPlus || token == kMinus) {
          ok = parser.Push(token == kPlus ? kAfterPlus : kAfterMinus, 0);
        } else if (token == kClose && s != kExprDone) {
          ok = parser.Push(s == kParenExpr ? kParenDone : kFunctionDone, 0);
        } else {
          return {};
        }
        token = scanner.Next(&value, &function);
        break;
      case kTermInE:
      case kSum:
      case kDifference:
        if (token == kStar || token == kSlash) {
          ok = parser.Push(token == kStar ? kAfterStar : kAfterSlash, 0);
          token = scanner.Next(&value, &function);
        } else if (EndsExpression(token)) {
          if (s == kTermInE) ok = parser.Reduce(1, kE, parser.At(0).value);
          else {
            double a = parser.At(2).value, b = parser.At(0).value;
            ok = parser.Reduce(3, kE, s == kSum ? a + b : a - b);
          }
        } else {
          return {};
        }
        break;
      case kFactorInT:
        if (!EndsTerm(token)) return {};
        ok = parser.Reduce(1, kT, parser.At(0).value);
        break;
      case kProduct:
      case kQuotient: {
        if (!EndsTerm(token)) return {};
        double a = parser.At(2).value, b = parser.At(0).value;
        double r;
        if (s == kProduct) {
          r = a * b;
        } else {
          // A zero divisor of either sign yields +infinity, and +infinity from any quotient
          // is the division error.
          r = b == 0 ? HUGE_VAL : a / b;
          if (r == HUGE_VAL) return {};
        }
        ok = parser.Reduce(3, kT, r);
        break;
      }
      case kUnaryInF:
        if (token == kCaret) {
          ok = parser.Push(kAfterCaret, 0);
          token = scanner.Next(&value, &function);
        } else if (EndsTerm(token)) {
          ok = parser.Reduce(1, kF, parser.At(0).value);
        } else {
          return {};
        }
        break;
      case kPower:
        if (!EndsTerm(token)) return {};
        ok = parser.Reduce(3, kF, std::pow(parser.At(2).value, parser.At(0).value));
        break;
      case kValueInU:
        if (!EndsUnary(token)) return {};
        ok = parser.Reduce(1, kU, parser.At(0).value);
        break;
      case kNegated:
        if (!EndsUnary(token)) return {};
        ok = parser.Reduce(2, kU, -parser.At(0).value);
        break;
      case kNumberDone:
        if (!EndsUnary(token)) return {};
        ok = parser.Reduce(1, kV, parser.At(0).value);
        break;
      case kParenDone:
        if (!EndsUnary(token)) return {};
        ok = parser.Reduce(3, kV, parser.At(1).value);
        break;
      case kFunctionDone:
        if (!EndsUnary(token)) return {};
        ok = parser.Reduce(4, kV, ApplyFunction(parser.At(3).function, parser.At(1).value));
        break;
      case kFunctionName:
        if (token != kOpen) return {};
        ok = parser.Push(kFunctionOpen, 0);
        token = scanner.Next(&value, &function);
        break;
      default:
        return {};  // a state that expects a value got something else
    }
    if (!ok) return {};
  }
}

// Copies and upper-cases the text into the evaluator's buffer; false when it does not fit.
bool LoadText(std::string_view text, char* buffer) {
  if (text.size() > kMaxArithmeticLength) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\0') c = '\x01';  // an embedded NUL is a bad character, not the end of the text
    buffer[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  }
  buffer[text.size()] = '\0';
  return true;
}

}  // namespace

ArithmeticResult EvaluateArithmetic(std::string_view text) {
  char buffer[kMaxArithmeticLength + 1];
  if (!LoadText(text, buffer)) return {};
  return Evaluate(buffer);
}

ArithmeticResult EvaluateArithmetic(std::string& text) {
  char buffer[kMaxArithmeticLength + 1];
  if (!LoadText(text, buffer)) return {};
  ArithmeticResult r = Evaluate(buffer);
  if (r.ok) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
  }
  return r;
}

}  // namespace zelt
