#pragma once
// Date: construction, now, UTC, parse and toISOString; every date is UTC. The calendar functions
// follow the standard's definitions, with floor where it truncates.
#include <cstdint>

// Milliseconds since 1970-01-01T00:00:00 UTC of the calendar fields (month from 0); NaN when a
// field is not finite.
double JS_Date_MakeDay(double year, double month, double date);
double JS_Date_MakeTime(double hours, double minutes, double seconds, double ms);
double JS_Date_MakeDate(double day, double time);
double JS_Date_TimeClip(double time);
// The time value of the date-time text (the ISO form, optional offset); 0 when the text does not
// begin with four digits.
double JS_Date_Parse(const char* text);
// The ISO text of a finite time value ("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ").
void JS_Date_ISOText(double time, char* out, int32_t capacity);
