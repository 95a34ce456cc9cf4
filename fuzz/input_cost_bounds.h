#pragma once
// What one input of the bytecode target may cost. Every bound but the one on a single text ends the
// input's run the one way the interpreter already ends a run that goes on too long: its budget of
// branches and script calls is spent, so the run stops at its next branch or call. What each
// instruction does is unchanged, but for texts past the single-text bound.
// - Branches and calls: the budget itself.
// - Runtime errors: a game's first uncaught runtime error ends it; here the code goes on after
//   each, so that what follows an error is searched too. A loop whose body throws went on to the
//   budget's end, a thousand and more errors, each making an error object: a tenth of a second an
//   input, and a third of a fuzzing run's time went to those objects. After kErrorsPerInput errors
//   the run stops.
// - Memory: the interpreter may make texts of up to 2 GB (a short text times a large count); a
//   loop doing so ran for minutes. Once the input's code has asked for kBytesPerInput in all, the
//   run stops; the one request that crossed the bound is still served.
// - One text: a single request of gigabytes (one repeat) cost seconds and most of the memory
//   limit before the bound above could stop anything. The interpreter's own bound on the texts a
//   repeat or a join makes (InterpreterBudget::longestText) is kBytesPerInput here: a longer
//   result is the empty text, as one past a record's limit is, so no single request exceeds about
//   twice the bound (a text grown in place doubles its room).
#include <cstddef>
#include <cstdint>

#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's sanitizer runtime has the allocation hooks without shipping their header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "core/memory_manager.h"
#include "core/process_exit_service.h"
#include "script/bytecode/interpreter_state.h"

namespace bytecode_fuzz {

// Branches and script calls an input's programs may make together, so that every input ends.
constexpr uint64_t kBudget = 3000;
constexpr uint32_t kErrorsPerInput = 16;
constexpr size_t kBytesPerInput = size_t(64) << 20;

inline void SpendBudget() { Interpreter_Get().budgetUsed = VM_Budget().branchesAndCalls; }

// A runtime error returns to the code that raised it, which goes on (with the stack in its shape),
// up to the bound.
class ErrorsGoOn final : public ProcessExitService {
public:
    void Exit(int) override
    {
        if (++m_errors >= kErrorsPerInput)
            SpendBudget();
    }
    void Reset() { m_errors = 0; }

private:
    uint32_t m_errors = 0;
};

// Counts what is allocated while an input's code runs (the sanitizer's allocation hooks), and
// keeps the large blocks made then until they are freed.
//
// A run that stops with values on its stack leaves them there (the budget, an exit, a throw no
// handler takes): a text among them is never released. A large one so left (the text that crossed
// the bound, sitting on the stack at the stop that followed) kept hundreds of megabytes for the
// rest of the process, and a few of them ended a fuzzing run on the memory limit. Once the input's
// state is put back nothing can reach such a text, so GiveBackLeftTexts frees the text blocks of
// the memory manager that are still there (its record of the text, a few bytes, stays).
class AllocationBound {
public:
    static constexpr size_t kLargeBlock = size_t(16) << 20;

    // The sanitizer takes a pair of hooks or none.
    static void Install() { __sanitizer_install_malloc_and_free_hooks(&Allocated, &Freed); }
    static void Start()
    {
        s_bytes = 0;
        s_counting = true;
    }
    static void Stop() { s_counting = false; }

    static void GiveBackLeftTexts()
    {
        for (uint32_t i = 0; i < s_largeCount; ++i) {
            // The manager's heap block starts after its header in what it asked the system for.
            void* managed = s_large[i] != nullptr ? static_cast<uint8_t*>(s_large[i]) + kManagerHeaderBytes : nullptr;
            if (managed != nullptr && MemoryManager::IsAllocated(managed))
                MemoryManager::FreeBlock(managed);
        }
        s_largeCount = 0;
    }

private:
    static void Allocated(const volatile void* block, size_t size)
    {
        if (!s_counting)
            return;
        s_bytes += size;
        if (size >= kLargeBlock && s_largeCount < kMaxLarge)
            s_large[s_largeCount++] = const_cast<void*>(block);
        if (s_bytes >= kBytesPerInput)
            SpendBudget();
    }

    static void Freed(const volatile void* block)
    {
        for (uint32_t i = 0; i < s_largeCount; ++i)
            if (s_large[i] == block)
                s_large[i] = nullptr;
    }

    static constexpr uint32_t kMaxLarge = 8;
    static constexpr size_t kManagerHeaderBytes = 16;
    static inline bool s_counting = false;
    static inline size_t s_bytes = 0;
    static inline void* s_large[kMaxLarge] = {};
    static inline uint32_t s_largeCount = 0;
};

}  // namespace bytecode_fuzz
