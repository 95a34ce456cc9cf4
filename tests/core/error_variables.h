#pragma once
// What a script does to forget the errors shown so far: it writes error_last = "" and
// error_occurred = false (the built-in variables' setters). An error that ended the game stays: only
// a new pass starts without one.
#include <gtest/gtest.h>

#include "core/error_report.h"

inline void ErrorVariables_Clear()
{
    // After such an error nothing more is shown or recorded: a test going on in the same pass would
    // check nothing.
    EXPECT_FALSE(ErrorState_Get().endedByError) << "the game ended by an error: only a new pass records again";
    Error_SetLastText("");
    Error_SetOccurred(false);
}
