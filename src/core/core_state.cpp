/*
 * Calls the resets of the other core modules in turn, then assigns the comparison tolerance and
 * the two switches directly, leaving registrar tables untouched.
 */
#include "core/core_state.h"

#include "core/constants.h"
#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/object_model_mode.h"
#include "core/value_compare.h"
#include "core/variable_flags.h"

void Core_ResetState()
{
    Error_ResetState();
    Code_Constant_FreeAll();
    GlobalVar_ResetState();
    InstanceRecordState_Reset();
    MathEpsilon = kDefaultMathEpsilon;
    ObjectModelMode = false;
    UnsetVariablesAreErrors = false;
}
