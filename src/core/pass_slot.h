#pragma once
#include "platform/gs_assert.h"

// How an area reaches the state it holds for one pass of the restart loop. The pass owns that state
// as a member and points the area's slot at it while the pass lives; a new pass brings freshly made
// state, so nothing is reset by hand between passes. The header beside the state declares the slot,
//
//     extern constinit PassSlot<RoomsState> RoomsPass;
//     inline RoomsState& RoomsState_Get() { return RoomsPass.Get(); }
//
// and the pass that owns the state defines it with the function that begins a pass, and binds it
// (runner/app/game_pass.cpp).
//
// A slot read while no pass lives begins one: a program that runs a piece of the engine without the
// restart loop (a benchmark, a fuzz target, a test) gets the state a pass begins with.
using PassMaker = void (*)();

template <class State>
class PassSlot final {
public:
    constexpr explicit PassSlot(PassMaker begin) : begin_(begin) {}
    PassSlot(const PassSlot&) = delete;
    PassSlot& operator=(const PassSlot&) = delete;

    State& Get() const
    {
        if (current_ == nullptr) [[unlikely]] {
            begin_();
            GS_ASSERT(current_ != nullptr, "the pass that owns this state did not bind it");
        }
        return *current_;
    }
    bool Bound() const { return current_ != nullptr; }
    // The pass's member, or null while no pass lives; begins none (for paths that must make no call).
    State* IfBound() const { return current_; }
    // The pass's member while the pass lives; null when it ends.
    void Bind(State* state) { current_ = state; }

private:
    PassMaker begin_;
    State* current_ = nullptr;
};
