#pragma once
// The global variables of one pass (core/global_variables.h).
#include <cstdint>

#include "core/pass_slot.h"

class QMObjectBase;

struct GlobalVariablesState {
    QMObjectBase* globalObject = nullptr;
    QMObjectBase* scopeHead = nullptr;
    uint8_t* declared = nullptr;   // one flag per global slot
    int32_t declaredCount = 0;
};

extern constinit PassSlot<GlobalVariablesState> GlobalVariablesPass;
