#include "debugger/debugger_pass.h"

#include "debugger/debug_inspection.h"
#include "debugger/debug_link.h"
#include "debugger/debug_references.h"
#include "debugger/debug_watches.h"

namespace {

struct DebuggerPass;
DebuggerPass* g_pass = nullptr;   // the pass that lives; null between passes

// Made when a slot is read with no pass living: the area's own programs never begin one.
void DebuggerPass_MakeIfNone();

}  // namespace

constinit PassSlot<DebugLinkState> DebugLinkPass{DebuggerPass_MakeIfNone};
constinit PassSlot<DebugLinkBuffers> DebugLinkBuffersPass{DebuggerPass_MakeIfNone};
constinit PassSlot<DebugReferenceTable> DebugReferencesPass{DebuggerPass_MakeIfNone};
constinit PassSlot<DebugWatchState> DebugWatchesPass{DebuggerPass_MakeIfNone};
constinit PassSlot<DebugHeapFigure> DebugHeapPass{DebuggerPass_MakeIfNone};

namespace {

struct DebuggerPass {
    DebugLinkState link;
    DebugLinkBuffers buffers;
    DebugReferenceTable references;
    DebugWatchState watches;
    DebugHeapFigure heap;

    DebuggerPass()
    {
        DebugLinkPass.Bind(&link);
        DebugLinkBuffersPass.Bind(&buffers);
        DebugReferencesPass.Bind(&references);
        DebugWatchesPass.Bind(&watches);
        DebugHeapPass.Bind(&heap);
    }
    DebuggerPass(const DebuggerPass&) = delete;
    DebuggerPass& operator=(const DebuggerPass&) = delete;
    ~DebuggerPass()
    {
        DebugLinkPass.Bind(nullptr);
        DebugLinkBuffersPass.Bind(nullptr);
        DebugReferencesPass.Bind(nullptr);
        DebugWatchesPass.Bind(nullptr);
        DebugHeapPass.Bind(nullptr);
    }
};

void DebuggerPass_MakeIfNone()
{
    if (g_pass == nullptr) g_pass = new DebuggerPass;
}

}  // namespace

void DebuggerPass_Begin()
{
    DebuggerPass_End();
    DebuggerPass_MakeIfNone();
}

void DebuggerPass_End()
{
    if (g_pass == nullptr) return;
    DebugLink_Stop();
    DebuggerPass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
}
