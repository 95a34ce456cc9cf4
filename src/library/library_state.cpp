/*
 * Empties the data structures first, then resets the date settings.
 */
#include "library/library_state.h"

#include "library/date_calendar.h"
#include "library/ds_state.h"

void Library_ResetState()
{
    DataStructures_ResetState();
    Date_ResetState();
}
