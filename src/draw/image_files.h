#pragma once
// Image files that scripts name for sprites and backgrounds: read from the save area when the file
// is there, else from the game's own files; addresses that are downloaded instead; and decoding by
// the data's first bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/images/decoded_image.h"

// Whether the file is in the save area or among the game's files.
bool ImageFile_Exists(const char* fileName);
// False when the file is in neither place or cannot be read.
bool ImageFile_Read(const char* fileName, std::vector<uint8_t>& bytes);
// Whether the name is an http:// or https:// address.
bool ImageFile_IsAddress(const char* name);
// JPEG (FF D8 FF), GIF (GIF8) or PNG (89 50 4E 47) by the signature; not Ok when none matches or
// the decoder fails.
DecodedImage ImageFile_DecodeBySignature(const uint8_t* data, size_t size);
// Whether the data starts with the JPEG or the GIF signature.
bool ImageFile_IsJpeg(const uint8_t* data, size_t size);
bool ImageFile_IsGif(const uint8_t* data, size_t size);
