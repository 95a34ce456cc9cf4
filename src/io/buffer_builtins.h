#pragma once
// The buffer_* built-ins: scripts create, fill, read, copy, save, load, encode and delete buffers
// by their index in the buffer table. A bad index is reported ("Illegal Buffer Index") and the
// game goes on; buffer_delete ignores one silently.
void Buffer_RegisterBuiltins();
