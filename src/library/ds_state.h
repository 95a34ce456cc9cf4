#pragma once
// The data structures' mutable state: the six index pools (they live for the whole run) and the
// comparison precision.
#include "library/ds_pool.h"
#include "library/ds_value.h"

class CDS_Stack;
class CDS_Queue;
class CDS_List;
class CDS_Map;
class CDS_Priority;
class CDS_Grid;

struct DataStructureState {
    DsPool<CDS_Stack> stackPool;
    DsPool<CDS_Queue> queuePool;
    DsPool<CDS_List> listPool;
    DsPool<CDS_Map> mapPool;
    DsPool<CDS_Priority> priorityPool;
    DsPool<CDS_Grid> gridPool;
    // The epsilon of every data-structure comparison (ds_set_precision).
    double precision = kDsDefaultPrecision;
};
extern DataStructureState g_DataStructures;

// Destroys every structure (lists and maps first, so that what they mark goes with them), empties
// the pools and puts the precision back.
void DataStructures_ResetState();

// The pool of a structure kind, for code written once for every kind.
template <typename T>
DsPool<T>& DsPoolOf();
template <>
inline DsPool<CDS_Stack>& DsPoolOf<CDS_Stack>() { return g_DataStructures.stackPool; }
template <>
inline DsPool<CDS_Queue>& DsPoolOf<CDS_Queue>() { return g_DataStructures.queuePool; }
template <>
inline DsPool<CDS_List>& DsPoolOf<CDS_List>() { return g_DataStructures.listPool; }
template <>
inline DsPool<CDS_Map>& DsPoolOf<CDS_Map>() { return g_DataStructures.mapPool; }
template <>
inline DsPool<CDS_Priority>& DsPoolOf<CDS_Priority>() { return g_DataStructures.priorityPool; }
template <>
inline DsPool<CDS_Grid>& DsPoolOf<CDS_Grid>() { return g_DataStructures.gridPool; }
