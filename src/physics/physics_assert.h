#pragma once
// The physics library stops the process when one of its assertions fails and takes no callback
// of ours in their place, so the physics layer checks every input the library would assert on and
// refuses it before the call. In debug mode ("-debug", or Debug in the options file) each input
// refused that way is reported as a non-fatal runtime error, the way a failed library assertion
// is reported there: the assertion's expression text, a blank and the context text, which is
// always empty. Outside debug mode the refusal is silent.
//
// Numbers that are not finite are refused too: the library takes most of them unchecked and then
// spreads them through the whole world (or fails an assertion steps later, far from the cause).
// Where no assertion of the library names the value, the report names it in the library's own
// validity test, "b2IsValid(name)".
#include <initializer_list>

// Reports the library assertion the refused input would have failed (debug mode only).
void Physics_ReportAssertion(const char* expression);

// True when every value is finite; otherwise reports "b2IsValid(name)" and answers false.
bool Physics_CheckFinite(std::initializer_list<float> values, const char* name);
