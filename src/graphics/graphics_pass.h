#pragma once
// The graphics area's state for one pass of the restart loop: the texture table, pages, handles and
// objects, the state cache and its settings, the device layer, transforms, device set-up, display
// table, shaders, vertex buffers and formats, lights, batcher, surfaces, render targets, drawing
// state, primitives, models, cameras, window operations and the GUI pass, one struct each, owned
// by one object. The device itself is not in it: it is made and quit by the restart loop.

// Ends the pass that lives, if any, and begins a fresh one.
void GraphicsPass_Begin();
// Releases what the pass made on the device (shaders, vertex buffers, the batcher's buffers,
// textures, the models' buffers), then destroys the pass. The next read of any part's state begins
// a new one.
void GraphicsPass_End();
