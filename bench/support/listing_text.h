// Pieces of bytecode in the listing's mnemonics, for benchmarks that build their programs: a
// counted loop over a local and a local's step, as a compiler lays them out.
#pragma once

#include <cstdint>
#include <string>

namespace listing {

// local = local + 1
inline std::string StepLocal(const std::string& local)
{
    return "    push.l.v " + local + "\n    push.i.e 1\n    add.i.v\n    pop.v.v local." + local + "\n";
}

// The push of an int constant: the short form where the value fits its 16 bits.
inline std::string PushInt(int32_t value)
{
    const bool fitsShort = value >= INT16_MIN && value <= INT16_MAX;
    return (fitsShort ? "    push.i.e " : "    push.i ") + std::to_string(value) + "\n";
}

// local = value (an int constant, stored as a real)
inline std::string SetLocal(const std::string& local, int32_t value) { return PushInt(value) + "    pop.v.i local." + local + "\n"; }

// for (local = from; local < bound; local++) { body }, its labels named after `label`.
inline std::string CountedLoop(const std::string& label, const std::string& local, int32_t from, int32_t bound,
                               const std::string& body)
{
    return SetLocal(local, from) + label + ":\n    push.l.v " + local + "\n" + PushInt(bound) + "    set.i.v lt\n    bf " +
           label + "Done\n" + body + StepLocal(local) + "    b " + label + "\n" + label + "Done:\n";
}

}  // namespace listing
