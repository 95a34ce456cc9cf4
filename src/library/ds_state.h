#pragma once
// The data structures' mutable state for one game pass: the six index pools and the comparison
// precision (owned by the library's pass, library/library_pass.h).
#include <vector>

#include "core/pass_slot.h"
#include "library/ds_pool.h"
#include "library/ds_value.h"

class CDS_Stack;
class CDS_Queue;
class CDS_List;
class CDS_Map;
class CDS_Priority;
class CDS_Grid;

// A list or map taken out of its pool and waiting to be deleted (ds_nested.h).
struct DsCondemned {
    CDS_Map* map;
    CDS_List* list;
};

struct DataStructureState {
    DsPool<CDS_Stack> stackPool;
    DsPool<CDS_Queue> queuePool;
    DsPool<CDS_List> listPool;
    DsPool<CDS_Map> mapPool;
    DsPool<CDS_Priority> priorityPool;
    DsPool<CDS_Grid> gridPool;
    // The epsilon of every data-structure comparison (ds_set_precision).
    double precision = kDsDefaultPrecision;
    // The structures waiting to be deleted, kept warm so that a warm clear allocates nothing, and
    // whether they are being deleted now (a deletion that marks more adds to the queue instead).
    std::vector<DsCondemned> condemned;
    bool finishingDestruction = false;
};
extern constinit PassSlot<DataStructureState> DataStructuresPass;
inline DataStructureState& DataStructures_Get() { return DataStructuresPass.Get(); }

// Destroys every structure (lists and maps first, so that what they mark goes with them): what
// they hold reaches into other areas' values, so the library's pass does it before it ends.
void DataStructures_DestroyAll();

// The pool of a structure kind, for code written once for every kind.
template <typename T>
DsPool<T>& DsPoolOf();
template <>
inline DsPool<CDS_Stack>& DsPoolOf<CDS_Stack>() { return DataStructures_Get().stackPool; }
template <>
inline DsPool<CDS_Queue>& DsPoolOf<CDS_Queue>() { return DataStructures_Get().queuePool; }
template <>
inline DsPool<CDS_List>& DsPoolOf<CDS_List>() { return DataStructures_Get().listPool; }
template <>
inline DsPool<CDS_Map>& DsPoolOf<CDS_Map>() { return DataStructures_Get().mapPool; }
template <>
inline DsPool<CDS_Priority>& DsPoolOf<CDS_Priority>() { return DataStructures_Get().priorityPool; }
template <>
inline DsPool<CDS_Grid>& DsPoolOf<CDS_Grid>() { return DataStructures_Get().gridPool; }
