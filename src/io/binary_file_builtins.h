#pragma once
// The file_bin_* built-ins: up to 31 files open by handle for byte access, each read whole at open
// and written back whole at close. Names are read from the save area first, then the game's own
// files; writes go to the save area.
void BinaryFile_RegisterBuiltins();
