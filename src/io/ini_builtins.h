#pragma once
// The ini_* built-ins: scripts work on one open INI file at a time, opened by name (read through
// the save area) or from a string, and closed with its whole text as the result. Changes reach the
// save area when the file is closed, when another one is opened, or on the flush command.
//
// The compiled game calls some of them directly, with plain arguments.

#include <cstdint>

class IniFile;

// Closes the open file (writing it when changed) and opens `name`; a missing file opens empty.
// A null name does nothing.
void ini_open_typed(const char* name);
// The key's value read as a number (blanks skipped, the longest numeric prefix, 0 without one),
// or `fallback` when the key is absent or no file is open (which is reported).
double ini_read_real_typed(const char* section, const char* key, double fallback);
// ini_read_real_typed(section, key, fallback) over many keys of one section, the section found
// once: for the game's loaders, which read hundreds of numbered keys from a section in turn. Each
// read answers and reports what ini_read_real_typed would while the open file is neither changed
// nor closed (reading changes nothing).
class IniSectionReader {
public:
    // `section` is not copied: it lasts as long as the reader.
    explicit IniSectionReader(const char* section);
    double ReadReal(const char* key, double fallback) const;

private:
    const char* m_section;
    const IniFile* m_file;
    int64_t m_found;
};

// ini_close for a caller that drops its result: a changed file with a name is written as ever, and
// the text is made only then.
void ini_close_typed();
// The file scripts have open, or null: what the reads above read from.
const IniFile* Ini_OpenFile();
// The keys the open file holds (IniFile::KeysHeld); 0 with none open.
double Ini_OpenFileKeys();
// Writes the value as six-decimal text ("3.000000").
void ini_write_real_typed(const char* section, const char* key, double value);

void Ini_RegisterBuiltins();
