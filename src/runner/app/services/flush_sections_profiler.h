#pragma once
// The profiler's "GraphicsFlush" section as the batcher's flush opens it.
class FlushSectionService;

FlushSectionService& FlushSections_Profiler();
