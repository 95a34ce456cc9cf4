/*
 * Looks a file name up in the save area before the bundle, and picks the decoder for image bytes
 * by their first bytes, so a name's extension plays no part.
 */
#include "draw/image_files.h"

#include <cstring>

#include "graphics/images/gif_decoder.h"
#include "graphics/images/jpeg_decoder.h"
#include "graphics/images/png_decoder.h"
#include "io/save_area.h"

namespace {

// The size is tested before the compare, so data shorter than the signature answers false and is
// not read past its end.
bool StartsWith(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    return data && size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

bool ImageFile_Exists(const char* fileName)
{
    return fileName && (LoadSave_SaveFileExists(fileName) || LoadSave_BundleFileExists(fileName));
}

bool ImageFile_Read(const char* fileName, std::vector<uint8_t>& bytes)
{
    if (!fileName)
        return false;
    // A save file hides a bundle file of the same name: if reading it fails, the answer is false
    // and the bundle is not tried.
    if (LoadSave_SaveFileExists(fileName))
        return LoadSave_ReadSaveFile(fileName, bytes);
    return LoadSave_BundleFileExists(fileName) && LoadSave_ReadBundleFile(fileName, bytes);
}

bool ImageFile_IsAddress(const char* name)
{
    return name && (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0);
}

bool ImageFile_IsJpeg(const uint8_t* data, size_t size) { return StartsWith(data, size, "\xFF\xD8\xFF", 3); }

bool ImageFile_IsGif(const uint8_t* data, size_t size) { return StartsWith(data, size, "GIF8", 4); }

DecodedImage ImageFile_DecodeBySignature(const uint8_t* data, size_t size)
{
    if (ImageFile_IsJpeg(data, size))
        return Jpeg_Decode(data, size);
    if (ImageFile_IsGif(data, size))
        return Gif_Decode(data, size);
    if (StartsWith(data, size, "\x89PNG", 4))
        return Png_Decode(data, size);
    return DecodedImage{};
}
