#pragma once
// The service layer's named constants (platforms, devices, browsers, achievements, asset and
// data-structure kinds, social log-in modes), defined as reals after the runner's own.
void Services_RegisterConstants();
