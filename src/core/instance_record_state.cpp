/*
 * Resets the record state by assigning a default-constructed one, with variableCount 0.
 */
#include "core/instance_record_state.h"

InstanceRecordState g_InstanceRecordState;

void InstanceRecordState_Reset() { g_InstanceRecordState = InstanceRecordState{}; }
