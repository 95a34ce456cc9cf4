#pragma once
// The script call stack: every running compiled entry keeps one frame in its own stack frame,
// linked to its caller's; the runtime error report walks the list from the innermost frame.
#include <cstdint>

#include "core/core_process.h"

struct ScriptTraceFrame {
    ScriptTraceFrame* previous;   // the caller's frame, null at the outermost entry
    const char* name;             // the entry's name; static text, not owned
    int32_t line;                 // current source line; negative when none is known
};

// The innermost frame is RunningCall_Get().traceHead; null while no compiled code runs.

// Makes the frame's caller the innermost frame again; used when a call is left by unwinding.
void ScriptTraceFrame_Unwind(ScriptTraceFrame* frame);

// Pushes a frame for a compiled entry on construction and pops it on every way out of the
// entry's scope. Before each statement the entry stores that statement's line with SetLine.
class ScriptTraceScope {
public:
    explicit ScriptTraceScope(const char* name, int32_t line = 0) : m_frame{RunningCall_Get().traceHead, name, line}
    {
        RunningCall_Get().traceHead = &m_frame;
    }
    ~ScriptTraceScope() { RunningCall_Get().traceHead = m_frame.previous; }
    ScriptTraceScope(const ScriptTraceScope&) = delete;
    ScriptTraceScope& operator=(const ScriptTraceScope&) = delete;

    void SetLine(int32_t line) { m_frame.line = line; }
    const ScriptTraceFrame& Frame() const { return m_frame; }

private:
    ScriptTraceFrame m_frame;
};
