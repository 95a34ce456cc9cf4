#pragma once
#include <cstddef>

// How the C library hands out large blocks (surfaces, back buffers, decoded texture pages, the
// driver's texture storage).

// From now on blocks of a megabyte and more are mapped for themselves, fresh from the system, and go
// back to it when freed. Left to itself the C library raises that bound to the size of each such
// block freed, after which the next ones come from the heap and stay part of the process when
// freed: a surface remade at a display reset or a resize kept its old pixels' memory for the rest
// of the run. Free memory at the heap's top is given back only past 64 MB, so a frame's frees and
// allocations (the GL driver's among them) do not give pages back and fault them in again every frame.
void Platform_MapLargeBlocksApart();

// Faults in the memory pages of a block about to be written whole, in one pass, so that its writer
// does not take a fault (and the kernel's clearing of a page) between every few rows it writes.
// Blocks too small to span a memory page, and systems that cannot do it, are left as they are.
void Platform_FaultInBlock(void* block, size_t bytes);
