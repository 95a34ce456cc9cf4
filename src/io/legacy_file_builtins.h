#pragma once
// The legacy single-file built-ins (file_open_read ... file_writeln): one text file at a time,
// read or written through the same save-area mapping as every other file built-in.
void LegacyFile_RegisterBuiltins();
