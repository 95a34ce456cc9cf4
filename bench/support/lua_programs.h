#pragma once
// A Lua 5.4 state holding the comparison programs of a benchmark: each program is a global function
// taking no arguments and answering a number.
#include <cstdio>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

class LuaPrograms {
public:
    explicit LuaPrograms(const char* source)
    {
        luaL_openlibs(m_state);
        m_ready = luaL_dostring(m_state, source) == LUA_OK;
        if (!m_ready) std::fprintf(stderr, "lua: %s\n", lua_tostring(m_state, -1));
    }
    ~LuaPrograms() { lua_close(m_state); }
    LuaPrograms(const LuaPrograms&) = delete;
    LuaPrograms& operator=(const LuaPrograms&) = delete;

    bool Ready() const { return m_ready; }
    // For a program that takes arguments: the caller pushes and calls.
    lua_State* State() { return m_state; }
    double Run(const char* function)
    {
        lua_getglobal(m_state, function);
        lua_call(m_state, 0, 1);
        const double value = lua_tonumber(m_state, -1);
        lua_pop(m_state, 1);
        return value;
    }

private:
    lua_State* m_state = luaL_newstate();
    bool m_ready = false;
};
