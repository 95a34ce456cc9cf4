#pragma once
// The vertex-format built-ins (formats begun, given elements, ended and deleted) and the vertex-
// buffer built-ins (buffers made, written vertex by vertex, frozen, submitted, copied from byte
// buffers). In release mode (ksl_release_mode) the writers, vertex_submit and vertex_freeze skip
// their checks, but the writers still never write outside a buffer.
void VertexFormat_RegisterBuiltins();
void Vertex_RegisterBuiltins();
