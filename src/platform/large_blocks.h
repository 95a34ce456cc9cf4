#pragma once
// How the C library hands out large blocks (surfaces, back buffers, decoded texture pages, the
// driver's texture storage).

// From now on blocks of a megabyte and more are mapped for themselves, fresh from the system, and go
// back to it when freed. Left to itself the C library raises that bound to the size of each such
// block freed, after which the next ones come from the heap and stay part of the process when
// freed: a surface remade at a display reset or a resize kept its old pixels' memory for the rest
// of the run.
void Platform_MapLargeBlocksApart();
