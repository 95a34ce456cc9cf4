// The test framework's headers, compiled once for the batched build of every test program (see
// gs_test_headers in CMakeLists.txt).
