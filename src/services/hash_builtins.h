/*
 * Declares eight script handlers with one common signature: the result slot, two instances, the
 * argument count and the argument array. That shared shape lets the registration tables hold them
 * as plain handlers, and each is registered there with one argument. ScriptValue and CInstance are
 * only forward declared, which is enough for references and pointers.
 */
#pragma once
// base64_encode, base64_decode, md5_* and sha1_*: strings and files turned into base64 text or
// lower-case hexadecimal digest text.
#include <cstdint>

struct ScriptValue;
class CInstance;

void F_Base64Encode(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Base64Decode(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Md5StringUtf8(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Md5StringUnicode(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Md5File(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Sha1StringUtf8(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Sha1StringUnicode(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_Sha1File(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
