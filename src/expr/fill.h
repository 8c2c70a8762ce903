// The fill step: an expression evaluated for one record after another and stored in a target
// field, optionally as an arithmetical or geometrical progression with an upper limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "expr/substitute.h"
#include "table/open_table.h"

namespace zelt {

struct FillSettings {
  std::string expression;
  int target = 0;            // field number
  bool progression = false;
  bool geometrical = false;  // multiply by the step, else add it
  double step = 0;
  double maximum = 0;        // 0: no limit
};

// Whether a field can receive fill and calculator values: not G, P, a B that holds a memo
// block number, nor a computed column.
bool IsFillTarget(const OpenTable& table, int field);

class FillRun {
 public:
  FillRun(OpenTable& table, const FillSettings& settings);
  // Fills one view row; false when the walk must stop (the record could not be read or
  // written: failedRow says where).
  bool Record(int32_t row);
  // Fills every row of the view, reading and writing the records in stretches; false as above.
  bool AllRows();
  // Fills the listed rows in their order, in stretches too when no row is listed twice.
  bool Rows(const std::vector<int32_t>& rows);

  int32_t stored = 0;
  int32_t blanked = 0;     // numeric targets left blank because the expression gave no value
  int32_t refused = 0;     // values the field cannot hold, or texts naming a memo-like field
                           // (its placeholder is no value): the old bytes were kept
  int32_t failedRow = -1;  // row whose read or write failed
  bool readFailed = false;
  bool stopped = false;    // the next progression value would exceed the maximum

 private:
  void Plan();
  bool Walk(const std::vector<int32_t>* rows);
  // The new value of the target in recordBuffer; false when it was refused (bytes kept).
  bool Compute();
  OpenTable& table_;
  FillSettings settings_;
  std::string working_;
  bool numericTarget_;
  bool memoSource_ = false;  // the text names a memo-like field: no text target takes it
  std::string substituted_;
  std::vector<uint8_t> old_;
  SubstitutionPlan plan_;
};

}  // namespace zelt
