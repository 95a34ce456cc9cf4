#include "draw/draw_process.h"

DrawProcess& DrawProcess_Get()
{
    // Made on first use and never destroyed: images handed out stay valid while the process ends.
    static DrawProcess* process = new DrawProcess;
    return *process;
}
