#pragma once
// How many records a level's counts may read in all: the records the open level text holds keys
// for, and a margin past them. Each record has keys of its own, so a level an editor saves is read
// whole; a count a little past its keys (a hand-edited level, a record whose keys were lost) reads
// the missing records with their defaults, as a count does; a damaged count far past them (1e9)
// stops at the margin instead of filling the room and memory with records the text does not hold.
#include "io/ini_builtins.h"

constexpr double kRecordsPastTheKeys = 4096;

inline double Level_RecordsReadable() { return Ini_OpenFileKeys() + kRecordsPastTheKeys; }
