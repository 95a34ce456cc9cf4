#include "platform/large_blocks.h"

#include <malloc.h>

namespace {

constexpr int kLargeBlockBytes = 1 << 20;

}  // namespace

void Platform_MapLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); }
