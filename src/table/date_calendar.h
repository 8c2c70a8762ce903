// The Gregorian calendar as the table engine counts it: leap years from year 0, month
// lengths, and the Julian day numbers that binary date-times store.
#pragma once

#include <cstdint>

namespace zelt {

// 1 January of year 0 is Julian day 1,721,060; a day's number is this base plus the count
// of days from 1 January of year 0 up to and including that day.
constexpr int64_t kJulianBase = 1721059;
// 31 December 9999: binary date-times beyond it are not decoded.
constexpr int64_t kLastJulianDay = 5373484;

bool IsLeapYear(int64_t year);
int DaysInYear(int64_t year);
// Length of month 1..12 of `year`; 0 for a month outside 1..12.
int DaysInMonth(int64_t year, int month);
// Days in the years 0 .. year-1 (year >= 0).
int64_t DaysBeforeYear(int64_t year);
// Days in the months before `month` (1..12) of `year`.
int DaysBeforeMonth(int64_t year, int month);

struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
// Splits a Julian day number into year, month and day. Day numbers below 1,721,060 give a
// day of 0 or less (never a valid date); callers reject numbers past kLastJulianDay first.
CalendarDate JulianToDate(int64_t julian);
int64_t DateToJulian(int year, int month, int day);

// The validity rule shared by display and storing: month 1..12, day within the month,
// year 0..9999, hour 0..23, minute and second 0..59.
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace zelt
