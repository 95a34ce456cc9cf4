#pragma once
// The internal property names of script objects with their bucket hashes worked out when the
// program is built: the object model looks these up on every property access and call.
#include "core/variable_list.h"

namespace InternalName {

inline constexpr HashedName Prototype = HashedName::Of("[[Prototype]]");
inline constexpr HashedName Class = HashedName::Of("[[Class]]");
inline constexpr HashedName Extensible = HashedName::Of("[[Extensible]]");
inline constexpr HashedName GetOwnProperty = HashedName::Of("[[GetOwnProperty]]");
inline constexpr HashedName DefineOwnProperty = HashedName::Of("[[DefineOwnProperty]]");
inline constexpr HashedName Delete = HashedName::Of("[[Delete]]");
inline constexpr HashedName CallScript = HashedName::Of("[[Call_Script]]");
inline constexpr HashedName CallCpp = HashedName::Of("[[Call_Cpp]]");
inline constexpr HashedName CallCppBuiltin = HashedName::Of("[[Call_Cpp_Builtin]]");
inline constexpr HashedName Scope = HashedName::Of("[[Scope]]");

}  // namespace InternalName

static_assert(CRC_HashConstant("abc") == 0xCADBBE3Du, "the constant hash must be the run-time one");
