#include "library/library_pass.h"

#include "library/date_calendar.h"
#include "library/ds_state.h"

namespace {

struct LibraryPass;
LibraryPass* g_pass = nullptr;   // the pass that lives; null between passes

// A slot read with no pass living makes one (test programs and tools that begin no pass).
void LibraryPass_MakeIfNone();

}  // namespace

constinit PassSlot<DataStructureState> DataStructuresPass{LibraryPass_MakeIfNone};
constinit PassSlot<DateState> DatePass{LibraryPass_MakeIfNone};
constinit DsSharedGridMemory g_SharedGridMemory{nullptr, kDsNoStructureBits, DsPoolStandIn<CDS_Grid>()};

namespace {

struct LibraryPass {
    DataStructureState dataStructures;
    DateState date;

    LibraryPass()
    {
        DsSharedGridMemory_Reset(&dataStructures.gridPool);
        DataStructuresPass.Bind(&dataStructures);
        DatePass.Bind(&date);
    }
    LibraryPass(const LibraryPass&) = delete;
    LibraryPass& operator=(const LibraryPass&) = delete;
    ~LibraryPass()
    {
        DsSharedGridMemory_Reset(nullptr);
        DataStructuresPass.Bind(nullptr);
        DatePass.Bind(nullptr);
    }
};

void LibraryPass_MakeIfNone()
{
    if (g_pass == nullptr)
        g_pass = new LibraryPass;
}

}  // namespace

void LibraryPass_Begin()
{
    LibraryPass_End();
    LibraryPass_MakeIfNone();
}

void LibraryPass_End()
{
    if (g_pass == nullptr)
        return;
    // The structures hold values that reach into the core and into each other: they go while
    // their pools are still reachable.
    DataStructures_DestroyAll();
    LibraryPass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
}
