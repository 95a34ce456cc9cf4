#pragma once
// The script face of external functions: external_define, external_call and external_free, then
// external_define0 / external_call0 through external_define8 / external_call8, in that order.
void External_RegisterBuiltins();
