#pragma once
// The text form of the ds_*_write and ds_*_read built-ins: a byte record of little-endian integers,
// doubles and counted strings, shown as upper-case hexadecimal digits. Each structure's record is
// its id and fields (see the structure's WriteToString); this file holds the value records inside
// them and the passage between bytes and text.
//
// A value record is the whole 32-bit kind word (marks included), then by that word: real and bool
// their double; string an int32 byte count and the bytes; array its row count, then per row its
// element count and element records; pointer an int64; undefined nothing; int32 an int32; int64
// an int64. Any other word, marked values included, is written alone, with a console line.
//
// Text from outside is read without trust: counts that the remaining bytes cannot hold and arrays
// nested deeper than kMaxSerialisedNesting are refused before anything is allocated for them.
#include <cstdint>

#include "core/value.h"

class CByteStream;

// How the values of a record are read: Current (mode 0), Legacy (mode 1: every value is a kind
// word, a double and a string, and becomes that string), Old (mode 2: the records with the old
// ids, where only reals, strings and arrays carry a payload).
enum class DsReadMode : int32_t { Current = 0, Legacy = 1, Old = 2 };

// Legacy when the caller asked for it, else Old for an old record id, else Current.
DsReadMode DS_ReadModeFor(bool legacy, bool oldId);

// Appends one value record at the stream's position.
void DS_WriteValue(CByteStream& stream, const ScriptValue& value);

// Releases the value, then reads one value record into it. Bytes that run out read as zeros (a cut
// record gives reals 0 for what is missing). False when the record claims more rows or elements
// than the remaining bytes could hold, or nests too deep: the value is then undefined and the
// caller stops reading and refuses the whole text.
bool DS_ReadValue(ScriptValue& value, CByteStream& stream, DsReadMode mode);

// Whether `count` items of at least `bytesEach` bytes each could still follow the stream's
// position; a negative count never fits. Readers check every count before sizing anything by it.
bool DS_CountFits(const CByteStream& stream, int32_t count, int32_t bytesEach = 4);

// The bytes written so far as upper-case hexadecimal text (a new memory-manager text the caller
// frees with MemFree); null when nothing was written.
char* DS_StreamToText(const CByteStream& stream);
// Fills a fresh stream with the bytes of a hexadecimal text (pairs of digits of either case),
// position 0. A null or empty text leaves it empty, so the record id reads as 0.
void DS_TextToStream(const char* text, CByteStream& stream);
