#include "library/ds_map_secure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/argument_getters.h"
#include "core/base64.h"
#include "core/builtin_registry.h"
#include "core/sha1.h"
#include "core/value_string.h"
#include "io/buffer_table.h"
#include "io/save_area.h"
#include "library/json_text.h"
#include "platform/machine_id.h"

namespace {

using Args = ScriptValue*;

constexpr size_t kSignatureLength = 80;
// The signature's constants: where in the identifier the position byte is read, the two masks
// (even and odd positions) and the width of the inserted number.
constexpr size_t kPositionByte = 7;
constexpr int kMasks[2] = {0x5A, 0x3C};
constexpr int kNumberWidth = 4;

// The five words of the SHA-1 digest of the text and its terminating zero.
void DigestWithTerminator(const std::string& text, uint32_t words[5])
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, text.c_str(), text.size() + 1);
    SHA1_Result(&context);
    std::memcpy(words, context.intermediateHash, sizeof context.intermediateHash);
}

// The map's secure data: the signature, then the base64 text of its JSON text and a zero byte.
std::string SecureData(int32_t mapIndex)
{
    std::string json;
    if (!DsMap_ToJSONText(mapIndex, json))
        json = "{ }";
    std::string encoded((json.size() + 1 + 2) / 3 * 4 + 1, '\0');
    Base64_Encode(json.c_str(), json.size() + 1, encoded.data());
    encoded.resize(std::strlen(encoded.c_str()));
    return DsMap_SecureSignature() + encoded;
}

// A new map from the bytes after a signature: their base64 text decoded to a JSON text.
int32_t MapFromSecureText(const std::vector<uint8_t>& afterSignature)
{
    const std::string text(afterSignature.begin(), afterSignature.end());
    std::vector<char> decoded(text.size() * 3 / 4 + 4, '\0');
    Base64_Decode(text.c_str(), decoded.data(), int(decoded.size()));
    return DsMap_FromJSONText(decoded.data(), -1);
}

bool SignatureMatches(const uint8_t* bytes)
{
    return std::memcmp(bytes, DsMap_SecureSignature().data(), kSignatureLength) == 0;
}

void ds_map_secure_save(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (argc < 2)
        return;
    const std::string data = SecureData(Arg_GetInt32(args, 0));
    LoadSave_WriteSaveFile(Arg_GetString(args, 1), data.data(), data.size());
}

void ds_map_secure_load(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    std::vector<uint8_t> bytes;
    if (argc < 1 || !LoadSave_ReadSaveFile(Arg_GetString(args, 0), bytes) || bytes.size() < kSignatureLength)
        return;
    if (!SignatureMatches(bytes.data()))
        return;
    result.SetReal(MapFromSecureText(std::vector<uint8_t>(bytes.begin() + kSignatureLength, bytes.end())));
}

void ds_map_secure_save_buffer(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (argc < 2)
        return;
    const std::string data = SecureData(Arg_GetInt32(args, 0));
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_InitString(text, data.c_str());
    text.flags = 0;
    result.SetReal(buffer_write_typed(Arg_GetInt32(args, 1), BufferCode::Text, text));
    text.Release();
}

void ds_map_secure_load_buffer(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    IBuffer* buffer = argc >= 1 ? Buffer_Get(Arg_GetInt32(args, 0)) : nullptr;
    if (buffer == nullptr)
        return;
    uint8_t signature[kSignatureLength] = {};
    if (buffer->ReadBytes(signature, 1, kSignatureLength) != int64_t(kSignatureLength) || !SignatureMatches(signature))
        return;
    std::vector<uint8_t> rest(size_t(std::max(buffer->Size() - int32_t(kSignatureLength), 0)));
    rest.resize(size_t(buffer->ReadBytes(rest.data(), 1, int64_t(rest.size()))));
    result.SetReal(MapFromSecureText(rest));
}

constexpr BuiltinRow kSecureRows[] = {
    {"ds_map_secure_save", ds_map_secure_save, 2},
    {"ds_map_secure_load", ds_map_secure_load, 1},
    {"ds_map_secure_save_buffer", ds_map_secure_save_buffer, 2},
    {"ds_map_secure_load_buffer", ds_map_secure_load_buffer, 1},
};

}  // namespace

std::string DsMap_SecureSignature()
{
    const std::string machine = Platform_GetMachineId();
    const int length = int(machine.size());
    // The position comes from the identifier itself; a negative remainder is taken up to the
    // length, so that it always lies inside the identifier.
    int position = int(static_cast<int8_t>(machine[kPositionByte % machine.size()])) % length;
    if (position < 0)
        position += length;
    char number[16];
    std::snprintf(number, sizeof number, "%0*d", kNumberWidth,
                  int(static_cast<int8_t>(machine[size_t(position)])) ^ kMasks[position % 2]);
    const std::string salted = machine.substr(0, size_t(position)) + number + machine.substr(size_t(position));
    uint32_t saltedWords[5];
    uint32_t numberWords[5];
    DigestWithTerminator(salted, saltedWords);
    DigestWithTerminator(number, numberWords);
    std::string signature;
    char word[9];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(word, sizeof word, "%08x", saltedWords[i]);
        signature += word;
        std::snprintf(word, sizeof word, "%08x", numberWords[i]);
        signature += word;
    }
    return signature;
}

void DsMapSecure_RegisterBuiltins() { Code_Function_RegisterRows(kSecureRows); }
