#pragma once
// The shader built-ins: shaders set and reset, checked, their uniforms and samplers found and
// given values (single registers, arrays, matrices), textures bound to further sampler stages and
// their texel sizes.
void Shader_RegisterBuiltins();
