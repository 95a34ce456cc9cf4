#pragma once
// The camera and view built-ins: cameras made, destroyed, applied and made the default; their
// matrices, view rectangle, follow settings and scripts read and written (an unknown camera does
// nothing and answers -1); and the ports, surfaces and cameras of the current room's views.
void Camera_RegisterBuiltins();
