// Gregorian calendar arithmetic for dates and binary date-times.
#include "table/date_calendar.h"

namespace zelt {

namespace {
constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}  // namespace

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInYear(int64_t year) { return IsLeapYear(year) ? 366 : 365; }

int DaysInMonth(int64_t year, int month) {
  if (month < 1 || month > 12) return 0;
  return kMonthLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t DaysBeforeYear(int64_t year) {
  if (year <= 0) return 0;
  // Year 0 is a leap year, so the leap years among 0 .. year-1 are counted from year 0.
  int64_t last = year - 1;
  int64_t leaps = (last / 4 + 1) - (last / 100 + 1) + (last / 400 + 1);
  return 365 * year + leaps;
}

int DaysBeforeMonth(int64_t year, int month) {
  if (month < 1) return 0;
  if (month > 12) month = 12;
  return kDaysBefore[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

CalendarDate JulianToDate(int64_t julian) {
  CalendarDate date;
  int64_t d = julian - kJulianBase;
  int64_t year = 0;
  if (d > 0) {
    // The year is the first one whose end reaches day d; estimate it, then settle it.
    year = (d - 1) * 400 / 146097;
    while (year > 0 && DaysBeforeYear(year) >= d) --year;
    while (DaysBeforeYear(year + 1) < d) ++year;
    d -= DaysBeforeYear(year);
  }
  int month = 1;
  while (d > 0 && month < 12 && DaysInMonth(year, month) < d) {
    d -= DaysInMonth(year, month);
    ++month;
  }
  date.year = int(year);
  date.month = month;
  date.day = int(d);
  return date;
}

int64_t DateToJulian(int year, int month, int day) {
  return kJulianBase + day + DaysBeforeMonth(year, month) + DaysBeforeYear(year);
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
  return second >= 0 && second < 60 && minute >= 0 && minute < 60 && hour >= 0 && hour <= 23 &&
         month >= 1 && month <= 12 && day >= 1 && year >= 0 && year <= 9999 &&
         day <= DaysInMonth(year, month);
}

}  // namespace zelt
