#pragma once
// The sprite draws' profiler sections and the text's "Text" bar on the debug overlay, as drawing
// opens them.
class DrawSectionService;

DrawSectionService& DrawSections_Runner();
