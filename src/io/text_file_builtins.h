#pragma once
// The file_text_* built-ins: up to 31 text files open by handle, for reading lines and numbers or
// for writing text with CR LF line ends. Each is read whole at open and written whole at close.
// Reads take the save area's copy first, then the game's own file; writes go to the save area.
void TextFile_RegisterBuiltins();
