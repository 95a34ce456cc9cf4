#pragma once
// The physics library stops the process when one of its assertions fails and takes no callback
// of ours in their place, so the physics layer checks every input the library would assert on and
// refuses it before the call. In debug mode ("-debug", or Debug in the options file) each input
// refused that way is reported as a non-fatal runtime error, the way a failed library assertion
// is reported there: the assertion's expression text, a blank and the context text, which is
// always empty. Outside debug mode the refusal is silent.

// Reports the library assertion the refused input would have failed (debug mode only).
void Physics_ReportAssertion(const char* expression);
