/*
 * Turns the assembly text of each entry into instruction words in one pass, then fills in the
 * words that depend on labels once the whole entry has been read. AssembleProgram makes one
 * ProgramAssembler, which numbers variables and functions across the program, and one
 * EntryAssembler per entry, which splits lines, binds labels and encodes instructions. A named
 * variable or function gets no id here: its operand word holds flags or zero, and a CodeReference
 * records the instruction using it. Entries must be taken in order, because slots and records are
 * handed out at first use. Errors travel in the `problem` string, and the first one ends the run.
 */
#include "container_writer/assembler.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <map>
#include <optional>
#include <tuple>

#include "core/variable_access.h"
#include "core/variable_names.h"
#include "script/bytecode/opcodes.h"

namespace container_writer {

namespace {

// Only the spellings are listed here; the set instruction also accepts the kind as a plain number.
constexpr std::pair<std::string_view, uint32_t> kComparisons[] = {
    {"lt", VMCompare::Less},         {"le", VMCompare::LessEqual}, {"eq", VMCompare::Equal},
    {"ne", VMCompare::NotEqual},     {"ge", VMCompare::GreaterEqual}, {"gt", VMCompare::Greater},
};

// Chooses how a variable is numbered, which is separate from the instance code in the instruction:
// other.x and 5.x carry different codes, yet both mean the one Instance variable x, unless x is
// listed as built-in.
enum class VariableClass { Global, Instance, Local, Builtin };

// Commas count as blanks, so "a, b" and "a b" give the same tokens. A blank or comment line gives
// no tokens, which the caller takes as nothing to assemble.
std::vector<std::string> Tokenise(std::string_view line, std::string& problem)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
        } else if (c == ';') {
            // Reached only outside quotes, since the branch for quoted text consumes its own
            // semicolons.
            break;
        } else if (c == '"') {
            std::string text = "\"";   // kept, so that a quoted text is told from a name
            bool closed = false;
            for (++i; i < line.size();) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    d = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                }
                text += d;
            }
            if (!closed)
                problem = "text without its closing quote";
            tokens.push_back(std::move(text));
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != ';' &&
                   line[i] != ',')
                ++i;
            tokens.emplace_back(line.substr(start, i - start));
        }
    }
    return tokens;
}

// Accepts decimal or 0x hexadecimal with an optional leading minus, and only if the whole token is
// used up: "12x", "-" and "0x" all fail. The failure matters as much as the value, because callers
// use it to tell a number from a name or a label. `out` is left alone on failure.
template <typename T>
bool ParseInteger(std::string_view text, T& out)
{
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Parsed as unsigned, so a second minus sign is refused and the full 64-bit range of
    // hexadecimal patterns can be written.
    uint64_t magnitude = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    if (negative) {
        if (magnitude > uint64_t(INT64_MAX) + 1)
            return false;
        // Negated in unsigned arithmetic: the magnitude of the most negative value has no positive.
        out = static_cast<T>(static_cast<int64_t>(uint64_t(0) - magnitude));
    } else {
        out = static_cast<T>(magnitude);
    }
    return true;
}

// from_chars ignores the locale, so the decimal separator is a point on every machine. As with
// integers, trailing characters make the token fail.
bool ParseReal(std::string_view text, double& out)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool IsQuoted(const std::string& token) { return !token.empty() && token[0] == '"'; }

class EntryAssembler;

// The state shared by the entries of one program: the variables and functions named so far.
class ProgramAssembler {
public:
    ProgramAssembler(const BytecodeProgram& program, const StringInterner& strings, AssembledProgram& out)
        : m_program(program), m_strings(strings), m_out(out)
    {
    }

    // Goes to the caller's string table straight away, so texts are interned in the order the code
    // pushes them.
    uint32_t Intern(std::string_view text) { return m_strings(text); }

    // `localSlot`: the slot the entry gives a local (locals are numbered per entry).
    AssembledVariable& Variable(const std::string& name, VariableClass kind, int32_t localSlot = 0)
    {
        // The slot is part of the key only for locals. If two entries both have "i" in slot 0 they
        // share one record, while an entry that has "i" in slot 2 gets a second record with the
        // same name.
        const auto key = std::make_tuple(static_cast<int>(kind), name, kind == VariableClass::Local ? localSlot : 0);
        auto found = m_variables.find(key);
        if (found == m_variables.end()) {
            AssembledVariable variable;
            variable.name = name;
            switch (kind) {
            // Global and instance slots come from running counters, so the order of first use
            // fixes the numbers. The counters end up as the totals in the assembled program.
            case VariableClass::Global: variable.scope = kScopeGlobal, variable.slot = m_out.globalCount++; break;
            case VariableClass::Instance: variable.scope = kScopeSelf, variable.slot = m_out.instanceCount++; break;
            case VariableClass::Local:
                variable.scope = kScopeLocal, variable.slot = localSlot;
                break;
            case VariableClass::Builtin: variable.scope = kScopeBuiltin, variable.slot = kScopeBuiltin; break;
            }
            m_out.variables.push_back(std::move(variable));
            found = m_variables.emplace(key, m_out.variables.size() - 1).first;
        }
        // The reference points into a vector that grows, so use it before the next call that may
        // add a variable.
        return m_out.variables[found->second];
    }

    // Functions are keyed by name alone, so calls from different entries gather in one record. The
    // returned reference is subject to the same growth as that of Variable.
    AssembledFunction& Function(const std::string& name)
    {
        auto found = m_functions.find(name);
        if (found == m_functions.end()) {
            m_out.functions.push_back(AssembledFunction{name, {}});
            found = m_functions.emplace(name, m_out.functions.size() - 1).first;
        }
        return m_out.functions[found->second];
    }

    bool IsBuiltin(const std::string& name) const
    {
        for (const std::string& builtin : m_program.builtinVariables)
            if (builtin == name)
                return true;
        return false;
    }

private:
    const BytecodeProgram& m_program;
    const StringInterner& m_strings;
    AssembledProgram& m_out;
    // Both maps hold indices rather than pointers, because the vectors they point into move their
    // elements when they grow.
    std::map<std::tuple<int, std::string, int32_t>, size_t> m_variables;
    std::map<std::string, size_t> m_functions;
};

// Handles one entry: call Line for each source line in order, blank ones included, then Finish
// once. Until Finish has run, branches to labels and "@label" operands are incomplete.
class EntryAssembler {
public:
    EntryAssembler(ProgramAssembler& program, uint32_t index, AssembledEntry& entry)
        : m_program(program), m_index(index), m_entry(entry)
    {
    }

    bool Line(std::string_view line, std::string& problem);
    bool Finish(std::string& problem, size_t& lineNumber);

private:
    // A word to be completed when all labels are known. `line` is kept so that an unbound label is
    // reported where it was used, not at the end of the entry.
    struct PendingBranch {
        size_t word;
        std::string label;
        size_t line;
    };

    bool Instruction(const std::vector<std::string>& tokens, size_t first, std::string& problem);
    bool Types(std::string_view suffixes, uint32_t types[2], int& count, std::string& problem);
    bool VariableOperand(const std::string& token, uint8_t topByte, uint32_t& immediate, std::string& problem);
    bool ConstantOperand(uint32_t type, const std::string& token, std::string& problem);

    ProgramAssembler& m_program;
    uint32_t m_index;
    AssembledEntry& m_entry;
    std::map<std::string, size_t> m_labels;   // word index
    std::vector<PendingBranch> m_branches;
    std::vector<PendingBranch> m_positions;   // int operands "@label": the label's byte position
    size_t m_line = 0;
};

bool EntryAssembler::Line(std::string_view line, std::string& problem)
{
    // Counted before anything can fail, which keeps it in step with the line number
    // AssembleProgram reports.
    ++m_line;
    std::vector<std::string> tokens = Tokenise(line, problem);
    if (!problem.empty())
        return false;
    size_t first = 0;
    // Several labels may precede one instruction, or stand alone on a line. Each is bound to the
    // index of the next word to be written, so a label after the last instruction is valid and
    // equals the entry's word count.
    while (first < tokens.size() && tokens[first].size() > 1 && tokens[first].back() == ':' && !IsQuoted(tokens[first])) {
        const std::string label = tokens[first].substr(0, tokens[first].size() - 1);
        if (!m_labels.emplace(label, m_entry.words.size()).second) {
            problem = "label \"" + label + "\" is bound twice";
            return false;
        }
        ++first;
    }
    if (first == tokens.size())
        return true;
    return Instruction(tokens, first, problem);
}

// Reads what follows the mnemonic, such as ".v.i". The first type ends up in bits 16-19 of the
// instruction and the second in bits 20-23; a type that is not written stays 0, as set by the
// caller.
bool EntryAssembler::Types(std::string_view suffixes, uint32_t types[2], int& count, std::string& problem)
{
    count = 0;
    while (!suffixes.empty()) {
        if (suffixes[0] != '.') {
            problem = "unknown mnemonic";
            return false;
        }
        suffixes.remove_prefix(1);
        const size_t end = std::min(suffixes.find('.'), suffixes.size());
        const std::string_view name = suffixes.substr(0, end);
        suffixes.remove_prefix(end);
        std::optional<uint32_t> type;
        // The table's suffixes begin with a dot, which is cut off before comparing. Types with an
        // empty suffix can only be written by number.
        for (uint32_t t = 0; t < 16; ++t) {
            const std::string_view suffix = kVMTypeSuffixes[t];
            if (!suffix.empty() && suffix.substr(1) == name)
                type = t;
        }
        uint32_t number = 0;
        if (!type && ParseInteger(name, number) && number < 16)
            type = number;
        if (!type || count == 2) {
            problem = count == 2 ? "more than two types" : "unknown type \"" + std::string(name) + "\"";
            return false;
        }
        types[count++] = *type;
    }
    return true;
}

// Appends the operand after the instruction word, which the caller has already reserved. The type
// decides both the accepted spelling and whether one or two words are written.
bool EntryAssembler::ConstantOperand(uint32_t type, const std::string& token, std::string& problem)
{
    auto bad = [&]() {
        problem = "\"" + token + "\" is not an operand of type " + std::string(kVMTypeSuffixes[type]);
        return false;
    };
    switch (type) {
    case VMType::Double:
    case VMType::Float: {
        double value = 0;
        if (!ParseReal(token, value))
            return bad();
        if (type == VMType::Float) {
            m_entry.words.push_back(std::bit_cast<uint32_t>(static_cast<float>(value)));
        } else {
            // The low half comes first: 2.5 has the bits 0x4004000000000000 and is written as
            // 0x00000000, then 0x40040000. Long values use the same order.
            const uint64_t bits = std::bit_cast<uint64_t>(value);
            m_entry.words.push_back(static_cast<uint32_t>(bits));
            m_entry.words.push_back(static_cast<uint32_t>(bits >> 32));
        }
        return true;
    }
    case VMType::Long: {
        int64_t value = 0;
        if (!ParseInteger(token, value))
            return bad();
        m_entry.words.push_back(static_cast<uint32_t>(value));
        m_entry.words.push_back(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
        return true;
    }
    case VMType::Bool:
        if (token != "true" && token != "false" && token != "0" && token != "1")
            return bad();
        m_entry.words.push_back(token == "true" || token == "1" ? 1 : 0);
        return true;
    case VMType::String:
        if (!IsQuoted(token))
            return bad();
        // Drops the opening quote that Tokenise kept as a marker; the closing one was never
        // stored.
        m_entry.words.push_back(m_program.Intern(std::string_view(token).substr(1)));
        return true;
    default: {
        // The label may be bound further down, so a zero word holds the place and Finish
        // overwrites it.
        if (type == VMType::Int && token.size() > 1 && token[0] == '@') {
            m_positions.push_back(PendingBranch{m_entry.words.size(), token.substr(1), m_line});
            m_entry.words.push_back(0);
            return true;
        }
        int64_t value = 0;
        if (!ParseInteger(token, value))
            return bad();
        m_entry.words.push_back(static_cast<uint32_t>(value));
        return true;
    }
    }
}

bool EntryAssembler::VariableOperand(const std::string& token, uint8_t topByte, uint32_t& immediate,
                                     std::string& problem)
{
    std::string text = token;
    uint32_t operand = 0;
    // The flag marks the absence of an index, so the plain form sets it and the "[]" form leaves
    // it clear.
    if (text.size() > 2 && text.ends_with("[]"))
        text.resize(text.size() - 2);
    else
        operand |= kVMVarNoArrayIndex;

    std::string scope;
    std::string name = text;
    // Splits at the last dot, so everything before it is the scope: "-13.#257" gives scope "-13"
    // and name "#257".
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        scope = text.substr(0, dot);
        name = text.substr(dot + 1);
    } else if (topByte == 0xC1) {
        scope = "local";
    } else if (topByte == 0xC2) {
        scope = "global";
    } else {
        scope = "self";
    }
    if (name.empty()) {
        problem = "variable reference \"" + token + "\" has no name";
        return false;
    }

    int32_t code = VMInstance::Self;
    if (scope == "self") code = VMInstance::Self;
    else if (scope == "other") code = VMInstance::Other;
    else if (scope == "all") code = VMInstance::All;
    else if (scope == "noone") code = VMInstance::Noone;
    else if (scope == "global") code = VMInstance::Global;
    else if (scope == "local") code = VMInstance::Local;
    else if (scope != "stack" && !ParseInteger(scope, code)) {
        problem = "unknown scope \"" + scope + "\"";
        return false;
    }
    // For "stack" the immediate stays 0 and the flag stays clear, as the instance is not known
    // until the code runs.
    if (scope != "stack") {
        operand |= kVMVarInstanceInWord;
        // Instance ids are too large for the 16-bit immediate, so the base is subtracted and a
        // flag records it: with a base of 100000, 100005 is stored as 5. A negative code is stored
        // in two's complement, so -5 becomes 0xFFFB.
        if (code >= kFirstInstanceId) {
            operand |= kVMVarInstanceIdBias;
            code -= kFirstInstanceId;
        }
        if (code < INT16_MIN || code > INT16_MAX) {
            problem = "instance code " + scope + " does not fit the instruction";
            return false;
        }
        immediate = static_cast<uint16_t>(code);
    }

    // "#N" writes the variable id N itself (the packed id of an enclosing scope's argument): no
    // name, so no VARI record patches it.
    if (name[0] == '#') {
        int32_t id = 0;
        if (!ParseInteger(name.substr(1), id) || id < 0 || static_cast<uint32_t>(id) > kVMVarIdMask) {
            problem = "variable id \"" + name + "\" is not a number from 0 to " + std::to_string(kVMVarIdMask);
            return false;
        }
        // A local written by its id still takes its slot in the entry's locals (unnamed).
        if (scope == "local" && id >= kGameVariableIdBase && m_entry.localNames.size() <= size_t(id - kGameVariableIdBase))
            m_entry.localNames.resize(size_t(id - kGameVariableIdBase) + 1);
        m_entry.words.push_back(operand | static_cast<uint32_t>(id));
        return true;
    }

    // The first test that holds decides, so a name on the program's built-in list is built-in
    // whatever scope is written before it.
    VariableClass kind = VariableClass::Instance;
    if (m_program.IsBuiltin(name) || topByte == 0xC3) kind = VariableClass::Builtin;
    else if (scope == "global" || topByte == 0xC2) kind = VariableClass::Global;
    else if (scope == "local" || topByte == 0xC1) kind = VariableClass::Local;

    int32_t localSlot = 0;
    if (kind == VariableClass::Local) {
        std::vector<std::string>& locals = m_entry.localNames;
        // The position in localNames is the slot: a name seen before keeps its slot, and a new one
        // is appended.
        localSlot = static_cast<int32_t>(std::find(locals.begin(), locals.end(), name) - locals.begin());
        if (localSlot == static_cast<int32_t>(locals.size()))
            locals.push_back(name);
    }
    AssembledVariable& variable = m_program.Variable(name, kind, localSlot);
    // Instruction has already pushed its placeholder, so the last word is the instruction itself.
    // This must be computed before the operand is pushed, or the reference would point at the
    // operand.
    const uint32_t word = static_cast<uint32_t>(m_entry.words.size()) - 1;
    variable.references.push_back(CodeReference{m_index, word});
    m_entry.words.push_back(operand);
    return true;
}

// Encodes one instruction. The shape is chosen in this order: raw words, branch, named call,
// comparison, operand word, and finally a bare 16-bit immediate. Each test relies on the earlier
// ones having taken their cases.
bool EntryAssembler::Instruction(const std::vector<std::string>& tokens, size_t first, std::string& problem)
{
    const std::string& head = tokens[first];
    std::vector<std::string> operands(tokens.begin() + long(first) + 1, tokens.end());
    // The listing writes a call's argument count after the name: "NAME(argc=N)" is "NAME N".
    constexpr std::string_view kListingCount = "(argc=";
    // Rewrites "show_debug_message(argc=1)" to the two operands "show_debug_message" and "1", so
    // the call code below has a single form to handle.
    if (operands.size() == 1 && operands[0].size() > kListingCount.size() + 1 && operands[0].back() == ')') {
        const size_t open = operands[0].find(kListingCount);
        if (open != std::string::npos && open > 0) {
            std::string count = operands[0].substr(open + kListingCount.size());
            count.pop_back();
            operands = {operands[0].substr(0, open), count};
        }
    }

    if (head == ".word") {
        if (operands.empty()) {
            problem = ".word needs at least one word";
            return false;
        }
        for (const std::string& token : operands) {
            // Read at 64 bits so that the range test sees more than 32 bits. Signed and unsigned
            // spellings are both allowed: -1 and 0xFFFFFFFF give the same word.
            int64_t value = 0;
            if (!ParseInteger(token, value) || value < INT32_MIN || value > int64_t(UINT32_MAX)) {
                problem = "\"" + token + "\" is not a 32-bit word";
                return false;
            }
            m_entry.words.push_back(static_cast<uint32_t>(value));
        }
        return true;
    }

    const VMMnemonic* mnemonic = nullptr;
    // The first match wins, so the table's order matters: "push.i.e" fits both "push.i" and
    // "push", and is a push short only if "push.i" is listed first.
    for (const VMMnemonic& m : kVMMnemonics) {
        // "push.i", "push.l" and "push.b" without a type of their own are push with that type, as
        // the listing prints them; push short, local and built-in always show their type.
        const std::string_view text = m.text;
        const bool typed = head.size() > text.size() && head[text.size()] == '.';
        const bool dotted = text.find('.') != std::string_view::npos;
        if (head.starts_with(text) && (typed || (head.size() == text.size() && !dotted))) {
            mnemonic = &m;
            break;
        }
    }
    if (!mnemonic) {
        problem = "unknown mnemonic \"" + head + "\"";
        return false;
    }
    uint32_t types[2] = {0, 0};
    int typeCount = 0;
    if (!Types(std::string_view(head).substr(std::string_view(mnemonic->text).size()), types, typeCount, problem))
        return false;
    uint8_t topByte = mnemonic->topByte;
    // A call without a function name calls a function value: no operand.
    int64_t number = 0;
    // A first operand that is not a number must be a function name. In "call.v 2" the 2 parses, so
    // the opcode changes to the form without an operand word and the 2 becomes its immediate.
    const bool namedCall = topByte == 0xD9 && !operands.empty() && !ParseInteger(operands[0], number);
    if (topByte == 0xD9 && !namedCall)
        topByte = 0x99;

    auto expect = [&](size_t count) {
        if (operands.size() == count)
            return true;
        problem = head + " takes " + std::to_string(count) + " operand" + (count == 1 ? "" : "s");
        return false;
    };

    const uint32_t top = uint32_t(topByte) << 24;
    // 0xFF has every bit set and so would pass the branch test; it is excluded to reach the
    // immediate handling below.
    if (top & kVMBranchFormBit && topByte != 0xFF) {
        if (!expect(1))
            return false;
        int32_t offset = 0;
        // A number is taken as a word offset, so a label made only of digits cannot be a branch
        // target. Types written on a branch are checked but not encoded, as the offset takes up
        // the low 23 bits.
        if (ParseInteger(operands[0], offset)) {
            m_entry.words.push_back(top | (static_cast<uint32_t>(offset) & 0x7FFFFFu));
        } else {
            m_branches.push_back(PendingBranch{m_entry.words.size(), operands[0], m_line});
            m_entry.words.push_back(top);
        }
        return true;
    }

    const size_t wordIndex = m_entry.words.size();
    uint32_t immediate = 0;
    // Reserves the instruction's place so that operand words land after it. finish fills it in by
    // index, because pushing operands may move the vector.
    m_entry.words.push_back(0);
    auto finish = [&]() {
        // Types 5 and 2, in the order written, put 0x25 in bits 16-23. The mask cuts a negative
        // immediate to 16 bits.
        m_entry.words[wordIndex] = top | (types[1] & 0xFu) << 20 | (types[0] & 0xFu) << 16 | (immediate & 0xFFFFu);
        return true;
    };

    if (namedCall) {
        if (!expect(2))
            return false;
        int32_t count = 0;
        if (!ParseInteger(operands[1], count) || count < 0 || count > 0xFFFF) {
            problem = "\"" + operands[1] + "\" is not an argument count";
            return false;
        }
        immediate = static_cast<uint32_t>(count);
        if (typeCount == 0)
            types[0] = VMType::Int;
        types[1] = 0;
        // The reference names the instruction word; the zero word pushed next is the function
        // operand.
        m_program.Function(operands[0]).references.push_back(CodeReference{m_index, uint32_t(wordIndex)});
        m_entry.words.push_back(0);
        return finish();
    }
    if (topByte == 0x15) {
        if (!expect(1))
            return false;
        uint32_t kind = 0;
        bool known = ParseInteger(operands[0], kind);
        for (const auto& [name, value] : kComparisons)
            if (operands[0] == name)
                kind = value, known = true;
        if (!known || kind > 0xFF) {
            problem = "\"" + operands[0] + "\" is not a comparison";
            return false;
        }
        // The kind sits in the second-lowest byte: kind 3 gives the immediate 0x0300.
        immediate = kind << 8;
        return finish();
    }

    // An operand word follows only if the opcode has the operand bit and its first type has a
    // size. Otherwise anything written is read as an immediate.
    const bool hasOperand = (top & kVMOperandBit) != 0 && kVMOperandSize[types[0]] > 0;
    if (hasOperand) {
        if (!expect(1))
            return false;
        if (types[0] == VMType::Variable) {
            if (!VariableOperand(operands[0], topByte, immediate, problem))
                return false;
        } else if (!ConstantOperand(types[0], operands[0], problem)) {
            return false;
        }
        return finish();
    }

    // Everything else may carry an immediate.
    if (operands.size() > 1) {
        problem = head + " takes at most one operand";
        return false;
    }
    if (!operands.empty()) {
        int32_t value = 0;
        // The range covers signed and unsigned spellings of 16 bits, so -9 and 0xFFF7 encode
        // alike. With no operand the immediate stays 0.
        if (!ParseInteger(operands[0], value) || value < INT16_MIN || value > 0xFFFF) {
            problem = "\"" + operands[0] + "\" is not a 16-bit immediate";
            return false;
        }
        immediate = static_cast<uint32_t>(value);
    }
    return finish();
}

// Runs after the last line, because a label may be bound after its use. On failure `lineNumber` is
// changed to the line that used the label.
bool EntryAssembler::Finish(std::string& problem, size_t& lineNumber)
{
    for (const PendingBranch& branch : m_branches) {
        auto found = m_labels.find(branch.label);
        if (found == m_labels.end()) {
            problem = "label \"" + branch.label + "\" is not bound";
            lineNumber = branch.line;
            return false;
        }
        // Offsets count words from the branch itself: a branch at word 10 to a label at word 7
        // gives -3, stored as 0x7FFFFD. The OR works because the low bits were left zero when the
        // branch was queued.
        const int64_t offset = int64_t(found->second) - int64_t(branch.word);
        m_entry.words[branch.word] |= static_cast<uint32_t>(offset) & 0x7FFFFFu;
    }
    for (const PendingBranch& position : m_positions) {
        auto found = m_labels.find(position.label);
        if (found == m_labels.end()) {
            problem = "label \"" + position.label + "\" is not bound";
            lineNumber = position.line;
            return false;
        }
        // Positions are in bytes from the start of the entry, at four bytes a word: a label at
        // word 6 gives 24.
        m_entry.words[position.word] = static_cast<uint32_t>(found->second * 4);
    }
    return true;
}

} // namespace

bool AssembleProgram(const BytecodeProgram& program, const StringInterner& strings, AssembledProgram& out,
                     std::string& error)
{
    // Cleared first, since the assembler below keeps a reference to `out` and counts on from its
    // totals. After a failure `out` holds whatever was assembled up to then.
    out = AssembledProgram();
    error.clear();
    ProgramAssembler assembler(program, strings, out);
    // Must come before any entry is read, so that these names take slots 0, 1 and so on. A name
    // repeated in the list keeps its first slot.
    for (const std::string& name : program.instanceVariables) assembler.Variable(name, VariableClass::Instance);
    // Sized once up front, so the reference each EntryAssembler holds to its entry stays valid.
    out.entries.resize(program.entries.size());
    for (size_t e = 0; e < program.entries.size(); ++e) {
        const BytecodeEntry& source = program.entries[e];
        AssembledEntry& entry = out.entries[e];
        entry.name = source.name;
        entry.argumentCount = source.argumentCount;
        EntryAssembler lines(assembler, static_cast<uint32_t>(e), entry);
        std::string problem;
        size_t lineNumber = 0;
        std::string_view text = source.source;
        // The loop watches `problem`, not the result of Line, so every failing path must set a
        // message or the error would go unnoticed.
        while (problem.empty() && !text.empty()) {
            const size_t end = std::min(text.find('\n'), text.size());
            ++lineNumber;
            lines.Line(text.substr(0, end), problem);
            // The minimum covers a last line without a newline, where stepping over one would pass
            // the end of the text.
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        if (problem.empty())
            lines.Finish(problem, lineNumber);
        if (!problem.empty()) {
            error = "entry " + source.name + " line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        out.localCount = std::max(out.localCount, static_cast<int32_t>(entry.localNames.size()));
    }
    return true;
}

} // namespace container_writer
