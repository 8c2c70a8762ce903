// Field values: a field's stored bytes as display text, as a number and as date parts, and
// typed text parsed and stored back into the record; display and column widths.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "table/open_table.h"

namespace zelt {

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

void SetDateOptions(OpenTable& table, int dateFormat, char separator);
// Display text of field i of recordBuffer, held in textBuffer (each call overwrites it).
const char* FieldText(OpenTable& table, int i);
// The field's stored bytes (its width in the record) trimmed by trimMode, in textBuffer.
const char* FieldRawText(OpenTable& table, int i);
// A binary date-time as the 14 digits YYYYMMDDhhmmss a text date-time stores, to the nearest
// second; 14 blanks when it holds no valid moment. In textBuffer.
const char* BinaryDateTimeDigits(OpenTable& table, int i);
void TrimText(OpenTable& table, int mode);
double FieldNumber(OpenTable& table, int i);
DateParts DecodeDate(const OpenTable& table, int i);
int DateIsValid(const OpenTable& table, int i);  // 0 valid, -1 not
void StoreFieldValue(OpenTable& table, int i, const char* text, double value);
// StoreFieldValue for values that must arrive whole: a number that is not finite or does not
// fit the field (N and F width, I and Y range, a B that holds no Double), or a text longer
// than a C field once its trailing blanks are dropped, is not stored: the field's bytes stay
// as they were and the answer is false. Other types store as StoreFieldValue does.
bool StoreFittingValue(OpenTable& table, int i, const char* text, double value);
// Stores a date (D, text T, binary T); parts that form no calendar date and time store nothing.
void StoreDateParts(OpenTable& table, int i, int year, int month, int day, int hour, int minute, int second);
void StoreDateTimeFromClock(OpenTable& table, int i, std::time_t time);
int DisplayWidth(const OpenTable& table, int i);
int ColumnWidth(const OpenTable& table, int i);
int64_t MemoBlockNumber(const OpenTable& table, int i);

}  // namespace zelt
