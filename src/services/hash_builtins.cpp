/*
 * Computes MD5 and SHA-1 digests of strings and files as lower-case hexadecimal text, and encodes
 * and decodes Base64. The digest handlers at the end each choose a digest type for one of three
 * templates, which differ in the bytes they feed it: the string's own, its characters as 16-bit
 * units, or a file's. A digest object serves once: it is constructed, fed through Add and finished
 * by Text. Strings are read up to their first zero byte, and a null argument counts as an empty
 * one.
 */
#include "services/hash_builtins.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/argument_getters.h"
#include "core/base64.h"
#include "core/md5.h"
#include "core/sha1.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/save_area.h"
#include "library/utf8_text.h"

namespace {

// Save-area files are read in pieces of this size, so a large file is never held whole.
constexpr size_t kFilePiece = 2048;

// The templates need just a default constructor, Add and Text, so another digest with these three
// would fit them. Text finishes the context and must come last, once.
struct Md5Digest {
    MD5Context context;
    Md5Digest() { MD5_Init(&context); }
    void Add(const void* bytes, size_t length) { MD5_Update(&context, bytes, length); }
    std::string Text()
    {
        MD5_Final(&context);
        // Two digits for each of 16 bytes and the terminator.
        char text[33];
        // The size 3 covers two digits and a zero, which the next pair overwrites. The padding
        // matters: byte 5 must give "05" for the text to keep its length.
        for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
        return text;
    }
};

struct Sha1Digest {
    SHA1Context context;
    Sha1Digest() { SHA1_Reset(&context); }
    void Add(const void* bytes, size_t length) { SHA1_Input(&context, bytes, length); }
    std::string Text()
    {
        SHA1_Result(&context);
        char text[41];
        // The hash is held as five 32-bit words. Printing them as numbers puts the highest digit
        // first whatever the machine's byte order, and 0x1A gives "0000001a".
        for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", context.intermediateHash[i]);
        return text;
    }
};

// Spares the callers a null test before strlen and the file functions.
const char* TextArgument(const ScriptValue* arguments)
{
    const char* text = Arg_GetString(arguments, 0);
    return text != nullptr ? text : "";
}

template <typename Digest>
void DigestString(ScriptValue& result, const ScriptValue* arguments)
{
    const char* text = TextArgument(arguments);
    Digest digest;
    digest.Add(text, std::strlen(text));
    ScriptValue_SetString(result, digest.Text().c_str());
}

// The text as 16-bit code units, low byte first, one unit per character.
template <typename Digest>
void DigestUnicode(ScriptValue& result, const ScriptValue* arguments)
{
    const char* text = TextArgument(arguments);
    std::vector<uint8_t> units;
    while (*text != '\0') {
        // Moves `text` past the character it reads, which is what brings the loop to its end.
        const uint32_t unit = UTF8_ReadChar(text);
        // "A" (0x41) goes in as 41 00 and the euro sign (0x20AC) as AC 20. The order is fixed by
        // hand, so it does not depend on the machine.
        units.push_back(static_cast<uint8_t>(unit & 0xFF));
        units.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
    }
    Digest digest;
    digest.Add(units.data(), units.size());
    ScriptValue_SetString(result, digest.Text().c_str());
}

// The save area's file first, read in pieces; else the game's own file, read whole. A file that
// passed the existence test and then cannot be read gives "" as a missing one does.
template <typename Digest>
void DigestFile(ScriptValue& result, const ScriptValue* arguments)
{
    const char* name = TextArgument(arguments);
    Digest digest;
    if (LoadSave_SaveFileExists(name)) {
        std::FILE* file = std::fopen(LoadSave_MapSavePath(name).c_str(), "rb");
        if (file == nullptr) {
            ScriptValue_SetString(result, "");
            return;
        }
        uint8_t piece[kFilePiece];
        for (;;) {
            // A file of 5000 bytes comes as 2048, 2048, 904 and then 0, so only the count really
            // read is added.
            const size_t read = std::fread(piece, 1, sizeof(piece), file);
            if (read == 0) break;
            digest.Add(piece, read);
        }
        std::fclose(file);
    } else if (LoadSave_BundleFileExists(name)) {
        std::vector<uint8_t> bytes;
        if (!LoadSave_ReadBundleFile(name, bytes)) {
            ScriptValue_SetString(result, "");
            return;
        }
        digest.Add(bytes.data(), bytes.size());
    } else {
        ScriptValue_SetString(result, "");
        return;
    }
    // An empty save file reaches this line and gives the digest of no bytes, not the "" of a
    // missing one.
    ScriptValue_SetString(result, digest.Text().c_str());
}

}  // namespace

void F_Base64Encode(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    const char* text = TextArgument(arguments);
    const size_t length = std::strlen(text);
    // Four characters for each started group of three bytes, plus a terminator: 4 bytes need 8 + 1
    // = 9. The zero fill provides the terminator.
    std::vector<char> encoded(4 * ((length + 2) / 3) + 1, '\0');
    Base64_Encode(text, length, encoded.data());
    ScriptValue_SetString(result, encoded.data());
}

void F_Base64Decode(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    const char* text = TextArgument(arguments);
    const size_t length = std::strlen(text);
    // Decoding n characters gives at most 3n / 4 bytes, so the spare four stay zero and end the
    // text: 8 characters get a buffer of 10 for at most 6 bytes.
    std::vector<char> decoded(3 * length / 4 + 4, '\0');
    Base64_Decode(text, decoded.data(), static_cast<int>(decoded.size()));
    // Passed on as a zero-terminated string, so a zero byte in the decoded data ends the result
    // there.
    ScriptValue_SetString(result, decoded.data());
}

void F_Md5StringUtf8(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    DigestString<Md5Digest>(result, arguments);
}

// Plain ASCII text gives a different digest here than in the Utf8 form, because each character is
// fed as two bytes.
void F_Md5StringUnicode(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    DigestUnicode<Md5Digest>(result, arguments);
}

void F_Md5File(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    DigestFile<Md5Digest>(result, arguments);
}

void F_Sha1StringUtf8(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    DigestString<Sha1Digest>(result, arguments);
}

void F_Sha1StringUnicode(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    DigestUnicode<Sha1Digest>(result, arguments);
}

void F_Sha1File(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    DigestFile<Sha1Digest>(result, arguments);
}
