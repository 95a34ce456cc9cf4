#pragma once
// The two commands, as functions so that tests can run them with their own streams.
//   container_writer MANIFEST OUTPUT   builds a container from a manifest (see manifest.h), and
//                                      beside it the file "audiogroup<N>.dat" of each audio group
//                                      above 0 that holds sounds
//   container_inspect CONTAINER        lists its chunks and decoded records, or refuses it
// Both answer the process exit code: 0 on success, 1 on any failure (with a message on `err`),
// 2 for a wrong command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace container_writer {

int RunContainerWriter(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
int RunContainerInspect(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// Reads a whole regular file of at most `limit` bytes; false with the reason otherwise.
bool ReadWholeFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes, std::string& error);

} // namespace container_writer
