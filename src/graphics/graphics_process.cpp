/*
 * Defines the single process-wide object that GraphicsProcess_Get returns by reference.
 */
#include "graphics/graphics_process.h"

GraphicsProcess g_GraphicsProcess;
