#include "core/script_trace.h"

ScriptTraceFrame* g_ScriptTraceHead = nullptr;

void ScriptTraceFrame_Unwind(ScriptTraceFrame* frame)
{
    if (frame) g_ScriptTraceHead = frame->previous;
}
