#include "core/instance_record_state.h"

namespace {
InstanceRecordState g_state;
}  // namespace

InstanceRecordState& InstanceRecordState_Get() { return g_state; }

void InstanceRecordState_Reset() { g_state = InstanceRecordState{}; }
