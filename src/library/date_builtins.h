#pragma once
// The date and time built-ins (date_*), registered by the miscellaneous family in their own block:
// current time, creation and validation, arithmetic, fields, spans and comparisons, texts and the
// time-zone switch, in that order. The calendar they work on is library/date_calendar.h.

void Date_RegisterBuiltins();
