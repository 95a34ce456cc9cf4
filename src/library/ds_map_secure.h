#pragma once
// Secure map files and buffers: a map's JSON text, base64-encoded behind an 80-character signature
// made from this machine's identifier, so that the data loads back only on the machine that wrote
// it and an edited signature fails the load.
#include <string>

// The 80 lower-case hexadecimal characters of this machine.
std::string DsMap_SecureSignature();

// ds_map_secure_save, ds_map_secure_load, ds_map_secure_save_buffer and ds_map_secure_load_buffer.
void DsMapSecure_RegisterBuiltins();
