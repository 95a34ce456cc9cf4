#pragma once
// The filename_* built-ins: text operations on paths ('\' and '/' both separate), two of which
// fall back to where the name is found when the text holds no folder.
#include <string>

// The text before the last '\' (else the last '/'); "" when there is none or it is the first
// character.
std::string Filename_Directory(const std::string& path);
// The text after the last '\' or '/'.
std::string Filename_Name(const std::string& path);
// The last part's extension with its dot ("" without one).
std::string Filename_Extension(const std::string& path);
// The drive ("C:") at the start of the path, "" without one.
std::string Filename_Drive(const std::string& path);
// The path with its extension replaced (see filename_change_ext).
std::string Filename_ChangeExtension(const std::string& path, const std::string& extension);

void FileName_RegisterBuiltins();
