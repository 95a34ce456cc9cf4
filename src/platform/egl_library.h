#pragma once
// EGL, opened the first time an offscreen GL context is made instead of at program start: with the
// GL dispatch library behind it, it is load time that a run drawing nothing (the null device) or
// drawing through the window's context never needs. Only EGL's types and constants come from its
// header; every call goes through the table below, whose members drop the "egl" prefix.
#include <EGL/egl.h>

#include <string>

#define GS_EGL_FUNCTIONS(X) \
    X(BindAPI)              \
    X(CreateContext)        \
    X(GetProcAddress)       \
    X(Initialize)           \
    X(MakeCurrent)

struct EglLibrary {
#define GS_EGL_SLOT(name) decltype(&::egl##name) name = nullptr;
    GS_EGL_FUNCTIONS(GS_EGL_SLOT)
#undef GS_EGL_SLOT
};

// The installed EGL's functions, loaded by the first call (from any thread); null when the library
// or one of its functions is missing, with the reason in `error`. Later calls answer the same
// without trying again.
const EglLibrary* EglLibrary_Get(std::string& error);

// The run-time name of the installed EGL ("libEGL.so.1"), as its -dev package gave it.
const char* EglLibrary_Name();

// Opens `soname` and finds every function of the table in it. False, with the library's name and
// what is missing in `error`, when it cannot; the library stays loaded on success.
bool EglLibrary_Load(const char* soname, EglLibrary& library, std::string& error);
