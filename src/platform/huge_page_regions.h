#pragma once
#include <cstddef>

// Regions of memory mapped for themselves, aligned to the system's huge page and asked to be backed
// by huge pages: a walk over many records in one takes one translation entry per huge page instead
// of one per small page. The system may refuse huge pages (or give them later); the region is
// usable either way, and costs no memory until its pages are touched.

constexpr size_t kHugePageRegionBytes = size_t(2) << 20;

// A region of `bytes` (a multiple of kHugePageRegionBytes), aligned to kHugePageRegionBytes and
// zero-filled; null when the system has no memory to map.
void* Platform_MapHugePageRegion(size_t bytes);
// Gives a region of Platform_MapHugePageRegion back to the system.
void Platform_UnmapHugePageRegion(void* region, size_t bytes);
