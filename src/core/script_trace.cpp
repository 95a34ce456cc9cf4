/*
 * Drops a trace frame, with any pushed after it; null is ignored.
 */
#include "core/script_trace.h"

void ScriptTraceFrame_Unwind(ScriptTraceFrame* frame)
{
    if (frame) RunningCall_Get().traceHead = frame->previous;
}
