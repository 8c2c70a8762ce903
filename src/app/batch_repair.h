// Batch header repair ("/a+"): every table matching the names on the command line is opened
// without the screen and its damaged header corrected on disk, with a line for each one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelt {

// Writes the corrected header of the table at `path` when it needs one; 1 when written.
using BatchCorrector = std::function<int(const std::string& path)>;

// Expands each name (DOS wildcards, any letter case) and hands every matching file to
// `correct`. Standard output gets "<path>: <what changed>" for each table corrected and a
// last line with their count; standard error gets each name that matches no file and each
// file that is no table that opens. With `readOnly` ("/ro") nothing is written: the lines
// say what a repair would change. Returns 0, or 2 when any of them could not be opened.
// The corrector of the program: CorrectHeaderInBatch, naming a damaged header it left
// alone (and why) on the error output.
int CorrectHeaderReportingRefusals(const std::string& path);
int RunBatchRepair(const std::vector<std::string>& names, const BatchCorrector& correct, bool readOnly);

// What differs between two 32-byte fixed headers, as the user reads it: "version byte
// 0x00 -> 0x03, record count 100 -> 98". The date of the last update is left out.
std::string DescribeHeaderChange(const uint8_t before[32], const uint8_t after[32]);

}  // namespace zelt
