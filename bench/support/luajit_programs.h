#pragma once
// The comparison programs of a benchmark in LuaJIT with its compiler off (what `luajit -joff`
// runs: the interpreter alone), the second, higher anchor beside Lua 5.4. The library is loaded
// into a link namespace of its own, since its functions carry the same names as Lua 5.4's, which
// the benchmark also links. Each program is a global function taking no arguments and answering a
// number.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>

class LuaJitPrograms {
public:
    explicit LuaJitPrograms(const char* source)
    {
        m_library = dlmopen(LM_ID_NEWLM, "libluajit-5.1.so.2", RTLD_NOW | RTLD_LOCAL);
        if (m_library == nullptr) {
            std::fprintf(stderr, "luajit: %s\n", dlerror());
            return;
        }
        if (!Find(m_newState, "luaL_newstate") || !Find(m_openLibraries, "luaL_openlibs") ||
            !Find(m_loadString, "luaL_loadstring") || !Find(m_protectedCall, "lua_pcall") ||
            !Find(m_call, "lua_call") || !Find(m_getField, "lua_getfield") ||
            !Find(m_toNumber, "lua_tonumber") || !Find(m_toText, "lua_tolstring") ||
            !Find(m_setTop, "lua_settop") || !Find(m_close, "lua_close") || !Find(m_setMode, "luaJIT_setmode"))
            return;
        m_state = m_newState();
        if (m_state == nullptr) {
            std::fprintf(stderr, "luajit: no state\n");
            return;
        }
        m_openLibraries(m_state);
        if (m_setMode(m_state, 0, kModeEngine | kModeOff) == 0) {
            std::fprintf(stderr, "luajit: its compiler could not be turned off\n");
            return;
        }
        if (m_loadString(m_state, source) != 0 || m_protectedCall(m_state, 0, 0, 0) != 0) {
            std::fprintf(stderr, "luajit: %s\n", m_toText(m_state, -1, nullptr));
            return;
        }
        m_ready = true;
    }
    ~LuaJitPrograms()
    {
        if (m_state != nullptr)
            m_close(m_state);
        // The namespace stays: unloading it could run its destructors after the benchmark's own.
    }
    LuaJitPrograms(const LuaJitPrograms&) = delete;
    LuaJitPrograms& operator=(const LuaJitPrograms&) = delete;

    bool Ready() const { return m_ready; }
    double Run(const char* function)
    {
        m_getField(m_state, kGlobalsIndex, function);
        m_call(m_state, 0, 1);
        const double value = m_toNumber(m_state, -1);
        m_setTop(m_state, -2);
        return value;
    }

private:
    struct State;
    // The library's interface for Lua 5.1 programs, as its manual gives it.
    static constexpr int kGlobalsIndex = -10002;
    static constexpr int kModeEngine = 0;
    static constexpr int kModeOff = 0x0000;

    template <typename Function>
    bool Find(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(dlsym(m_library, name));
        if (function == nullptr)
            std::fprintf(stderr, "luajit: no %s\n", name);
        return function != nullptr;
    }

    void* m_library = nullptr;
    State* m_state = nullptr;
    bool m_ready = false;
    State* (*m_newState)() = nullptr;
    void (*m_openLibraries)(State*) = nullptr;
    int (*m_loadString)(State*, const char*) = nullptr;
    int (*m_protectedCall)(State*, int, int, int) = nullptr;
    void (*m_call)(State*, int, int) = nullptr;
    void (*m_getField)(State*, int, const char*) = nullptr;
    double (*m_toNumber)(State*, int) = nullptr;
    const char* (*m_toText)(State*, int, size_t*) = nullptr;
    void (*m_setTop)(State*, int) = nullptr;
    void (*m_close)(State*) = nullptr;
    int (*m_setMode)(State*, int, int) = nullptr;
};
