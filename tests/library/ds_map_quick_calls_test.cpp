// ds_map_set and ds_map_find_value answer their commonest calls on quick roads: the map the pool
// remembers, a text key given by the very record that names its entry, a real set over a real. Each
// case below runs its calls three times: as a loop makes them (one record for each key throughout,
// each map's index the same real every time), once with the handlers alone and once asking each
// built-in's quick form first as the interpreter's loop does (once more with the find's quick real
// form asked before its quick form, as a sum of a find asks them), and with every quick road missed
// (each call's key a fresh record of its text, each index a real of other bits that truncates to
// it). What every call answers, what the maps hold afterwards, the messages, the counts of the
// value texts and the blocks given back must agree, and match the case's literal answers.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/value_test_support.h"
#include "ds_list_map_support.h"

namespace {

std::string QuickCallsDescribe(const ScriptValue& value)
{
    char text[64];
    if ((value.kindWord & kDsScriptHiddenBits) != 0)
        return "marked!";
    switch (value.kindWord) {
    case ValueKind::Undefined: return "-";
    case ValueKind::Real: std::snprintf(text, sizeof text, "%.17g", value.real); return text;
    case ValueKind::String: return "'" + TextOf(value) + "'";
    case ValueKind::Int64: std::snprintf(text, sizeof text, "i64:%lld", static_cast<long long>(value.i64)); return text;
    default: std::snprintf(text, sizeof text, "kind%u", value.kindWord); return text;
    }
}

class DsMapQuickCallsTest : public DsListMapTest {
protected:
    // One run of a case's steps. A step is "op map [key [value]]":
    // - ops: set, find, find* (the result holding a text before the call), both called on their
    //   handlers as the interpreter calls them; add, delete, exists, addlist, replacelist, clear,
    //   destroy, create, size, first, called by id; copy and read, of the second map named into
    //   the first (read: of the second's ds_map_write text); grow, 200 new whole-number keys from
    //   1000 up added by id; poke, a real written into the key's entry through its address, as the
    //   debugger writes a value;
    // - maps: A and B (made at the start; create names a new map), I (the int32 0), S (the text "0"),
    //   N (NaN), Q (7, never made);
    // - keys: k and o (texts "key" and "other"), kf ("key" with a flag on its value), 3 (a real),
    //   n:<number> (a real; a whole number in int32's range is an int32 of that value on the run
    //   that misses the quick roads, which it finds as the real), i:<number> (an int32);
    // - precision <epsilon>: ds_set_precision;
    // - values: a number, 's:<text>' (one record per text for the whole run), u (undefined),
    //   i64:<n>, L (the list made at the start, for addlist and replacelist).
    class QuickCallsRun {
    public:
        // formFirst: each set and find asks the built-in's quick form first; realFirst: each find
        // asks its quick real form before that.
        QuickCallsRun(bool quick, bool formFirst, bool realFirst)
            : m_quick(quick), m_formFirst(formFirst), m_realFirst(realFirst)
        {
        }

        // Per set and find, in order: r where the quick real form answered, q where the quick form
        // did, h where the handler did.
        const std::string& Roads() const { return m_roads; }
        // Whether the quick real form was asked and did not answer.
        bool RealDeclined() const { return m_realDeclined; }

        std::string Run(const std::vector<std::string>& steps)
        {
            std::ostringstream out;
            m_list = Call("ds_list_create", {});
            m_maps[0] = Call("ds_map_create", {});
            m_maps[1] = Call("ds_map_create", {});
            m_key = Text("key");
            m_other = Text("other");
            for (const std::string& step : steps) out << Step(step) << " ";
            out << "| sizes " << QuickCallsDescribe(*Call("ds_map_size", {Index(0)})) << " "
                << QuickCallsDescribe(*Call("ds_map_size", {Index(1)})) << " list "
                << QuickCallsDescribe(*Call("ds_exists", {m_list, Real(DsKind::List)})) << " |";
            // Each value text: its holders beside the run's own record.
            for (const auto& [text, held] : m_texts) out << " '" << text << "' x" << held->str->refCount - 1;
            return out.str();
        }

    private:
        static std::vector<std::string> Words(const std::string& step)
        {
            std::istringstream in(step);
            std::vector<std::string> words;
            for (std::string word; in >> word;) words.push_back(word);
            return words;
        }

        // A map's index: the same real each time on the quick way, else a real of new bits each call.
        Held Index(int which)
        {
            const double index = m_maps[which]->real;
            if (m_quick)
                return Real(index);
            m_fraction = m_fraction % 7 + 1;
            return Real(index + m_fraction / 8.0);
        }
        Held Map(const std::string& name)
        {
            if (name == "A")
                return Index(0);
            if (name == "B")
                return Index(1);
            if (name == "I")
                return Held(ScriptValue::MakeInt32(0));
            if (name == "S")
                return Text("0");
            if (name == "N")
                return Real(std::nan(""));
            EXPECT_EQ(name, "Q");
            return Real(7);
        }
        Held Key(const std::string& name)
        {
            if (name == "3")
                return Real(3);
            if (name.rfind("i:", 0) == 0)
                return Held(ScriptValue::MakeInt32(std::stoi(name.substr(2))));
            if (name.rfind("n:", 0) == 0) {
                const double number = std::stod(name.substr(2));
                const bool whole = number == std::floor(number) && !std::signbit(number) && number < 2147483648.0;
                return m_quick || !whole ? Real(number) : Held(ScriptValue::MakeInt32(static_cast<int32_t>(number)));
            }
            const Held& record = name == "o" ? m_other : m_key;
            Held key = m_quick ? record : Text(TextOf(*record).c_str());
            if (name == "kf")
                (*key).flags = ValueFlag::Enumerable;
            return key;
        }
        Held Value(const std::string& word)
        {
            if (word == "u")
                return Held();
            if (word == "L")
                return m_list;
            if (word.rfind("s:", 0) == 0) {
                const std::string text = word.substr(2);
                for (const auto& [known, held] : m_texts)
                    if (known == text)
                        return held;
                m_texts.emplace_back(text, Text(text.c_str()));
                return m_texts.back().second;
            }
            if (word.rfind("i64:", 0) == 0)
                return Held(ScriptValue::MakeInt64(std::stoll(word.substr(4))));
            return Real(std::stod(word));
        }

        // The handler called as the interpreter calls it: the arguments where they lie, the result a
        // real 0 (or a text for find*), the arguments given back afterwards. On a run that asks the
        // quick form first, a call the loop would ask it of (of a real 0 result and at least the
        // row's count) goes to the handler only where the form does not answer; a set is asked as
        // a statement asks it, its result dropped.
        std::string CallHandler(const char* name, std::vector<Held> arguments, bool textResult)
        {
            std::vector<ScriptValue> values(arguments.size());
            for (size_t i = 0; i < arguments.size(); ++i) values[i].InitCopy(*arguments[i]);
            ScriptValue result = ScriptValue::MakeReal(0);
            if (textResult)
                result.InitCopy(*Value("s:earlier"));
            const BuiltinFunction* const row = RowOfBuiltin(name);
            const auto count = static_cast<int32_t>(values.size());
            const bool asksForm = m_formFirst && !textResult && count >= row->argumentCount;
            EXPECT_TRUE(!asksForm || row->quick != nullptr) << name << " has no quick form";
            const auto value = [&](int32_t i) -> const ScriptValue& { return values[std::min(i, count - 1)]; };
            ScriptValue* const formResult = std::string(name) == "ds_map_set" ? nullptr : &result;
            const bool asksReal = asksForm && m_realFirst && formResult != nullptr;
            EXPECT_TRUE(!asksReal || row->quickReal != nullptr) << name << " has no quick real form";
            BuiltinQuickReal found{};
            if (asksReal && row->quickReal != nullptr)
                found = row->quickReal(value(0), value(1));
            m_realDeclined = m_realDeclined || (asksReal && !found.answered);
            if (found.answered) {
                m_roads += 'r';
                result.SetReal(found.real);
            } else if (asksForm && row->quick != nullptr && row->quick(formResult, value(0), value(1), value(2), value(3))) {
                m_roads += 'q';
            } else {
                m_roads += 'h';
                row->handler(result, nullptr, nullptr, count, values.data());
            }
            for (ScriptValue& value : values) value.Release();
            const std::string answer = QuickCallsDescribe(result);
            result.Release();
            return answer;
        }

        std::string Step(const std::string& step)
        {
            const std::vector<std::string> w = Words(step);
            const std::string& op = w[0];
            const auto key = [&] { return Key(w[2]); };
            if (op == "set")
                return CallHandler("ds_map_set", {Map(w[1]), key(), Value(w[3])}, false);
            if (op == "set2")   // too few arguments
                return CallHandler("ds_map_set", {Map(w[1]), key()}, false);
            if (op == "find" || op == "find*")
                return CallHandler("ds_map_find_value", {Map(w[1]), key()}, op == "find*");
            if (op == "find1")   // too few arguments
                return CallHandler("ds_map_find_value", {Map(w[1])}, false);
            if (op == "precision")
                return QuickCallsDescribe(*Call("ds_set_precision", {Real(std::stod(w[1]))}));
            if (op == "copy")
                return QuickCallsDescribe(*Call("ds_map_copy", {Map(w[1]), Map(w[2])}));
            if (op == "read") {
                const Held text = Call("ds_map_write", {Map(w[2])});
                return QuickCallsDescribe(*Call("ds_map_read", {Map(w[1]), text}));
            }
            if (op == "grow") {
                constexpr int kFirstKey = 1000;
                constexpr int kKeys = 200;
                for (int i = 0; i < kKeys; ++i) Call("ds_map_add", {Map(w[1]), Real(kFirstKey + i), Real(i)});
                return QuickCallsDescribe(*Call("ds_map_size", {Map(w[1])}));
            }
            if (op == "poke") {
                CDS_Map* const map = DataStructures_Get().mapPool.Get(static_cast<int32_t>(m_maps[w[1] == "A" ? 0 : 1]->real));
                DsMapPair* const pair = map != nullptr ? map->Find(*key()) : nullptr;
                if (pair == nullptr)
                    return "none";
                DS_SlotCopy(pair->value, ScriptValue::MakeReal(std::stod(w[3])));
                return "w";
            }
            if (op == "create") {
                m_maps[w[1] == "A" ? 0 : 1] = Call("ds_map_create", {});
                return QuickCallsDescribe(*m_maps[w[1] == "A" ? 0 : 1]);
            }
            static const struct {
                const char* op;
                const char* builtin;
                int words;
            } kById[] = {{"add", "ds_map_add", 4},          {"delete", "ds_map_delete", 3},
                         {"exists", "ds_map_exists", 3},    {"addlist", "ds_map_add_list", 4},
                         {"replacelist", "ds_map_replace_list", 4}, {"clear", "ds_map_clear", 2},
                         {"destroy", "ds_map_destroy", 2},  {"size", "ds_map_size", 2},
                         {"first", "ds_map_find_first", 2}};
            for (const auto& row : kById) {
                if (op != row.op)
                    continue;
                std::vector<Held> arguments{Map(w[1])};
                if (row.words >= 3)
                    arguments.push_back(key());
                if (row.words >= 4)
                    arguments.push_back(Value(w[3]));
                const Held result = Call(row.builtin, arguments);
                // The key find_first hands back, with its flags.
                if (op == "first" && result->Is(ValueKind::String))
                    return QuickCallsDescribe(*result) + "/" + std::to_string(result->flags);
                return QuickCallsDescribe(*result);
            }
            ADD_FAILURE() << "no such step: " << step;
            return "?";
        }

        const bool m_quick;
        const bool m_formFirst;
        const bool m_realFirst;
        bool m_realDeclined = false;
        std::string m_roads;
        int m_fraction = 0;
        Held m_list, m_maps[2], m_key, m_other;
        std::vector<std::pair<std::string, Held>> m_texts;
    };
};

TEST_F(DsMapQuickCallsTest, CallsByAKeysOwnRecordAnswerAsCallsThatMissEveryQuickRoad)
{
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* expected;   // the answers, then the sizes, the list, and each text's holders
        const char* message;    // in the console and the last error, or null for none
        const char* roads = nullptr;   // where the quick form answered each set and find (Roads), or null
    };
    const Case cases[] = {
        {"a real over a real by the record",
         {"set A k 1", "set A k 2", "find A k", "set A k 2.5", "find A k"},
         "0 0 2 0 2.5 | sizes 1 0 list 1 |", nullptr},
        {"a text over a real, found, and a real over the text",
         {"set A k 1", "set A k s:stored", "find A k", "find A k", "set A k 3", "find A k"},
         "0 0 'stored' 'stored' 0 3 | sizes 1 0 list 1 | 'stored' x0", nullptr},
        {"texts over reals left in the maps",
         {"set A k 1", "set A k s:stored", "set B o 2", "set B o s:stored", "set A o s:other", "set A o s:stored"},
         "0 0 0 0 0 0 | sizes 2 1 list 1 | 'stored' x3 'other' x0", nullptr},
        {"a text set over itself, found into a result holding a text",
         {"set A k s:stored", "set A k s:stored", "find* A k"},
         "0 0 'stored' | sizes 1 0 list 1 | 'stored' x1 'earlier' x0", nullptr},
        {"an int64 and undefined over a real, and a real over them",
         {"set A k 1", "set A k i64:7", "find A k", "set A k 2", "set A k u", "find A k", "set A k 4", "find A k"},
         "0 0 i64:7 0 0 - 0 4 | sizes 1 0 list 1 |", nullptr},
        {"one record the key of two maps, each set and found in turn",
         {"set A k 1", "set B k 2", "find A k", "find B k", "set A k 3", "find B k", "find A k", "set B k 4",
          "find A k", "find B k"},
         "0 0 1 2 0 2 3 0 3 4 | sizes 1 1 list 1 |", nullptr},
        {"two keys set and found alternately",
         {"set A k 1", "set A o 2", "find A k", "find A o", "set A o 3", "set A k 4", "find A o", "find A k"},
         "0 0 1 2 0 0 3 4 | sizes 2 0 list 1 |", nullptr},
        {"a key deleted and added again, and a find before any set",
         {"find A k", "set A k 1", "delete A k", "find A k", "exists A k", "set A k 5", "find A k", "exists A k"},
         "- 0 - - 0 0 5 1 | sizes 1 0 list 1 |", nullptr},
        {"the key given with a flag: the entry takes it, and a set without gives it back",
         {"set A k 1", "set A kf 2", "first A", "find A k", "set A k 3", "first A", "find A kf"},
         "0 0 'key'/1 2 0 'key'/0 3 | sizes 1 0 list 1 |", nullptr},
        {"a nested list's marked value set over by a real: the clear leaves the list",
         {"addlist A k L", "find A k", "set A k 5", "find A k", "clear A", "find A k"},
         "1 0 0 5 - - | sizes 0 0 list 1 |", nullptr},
        {"a real replaced by a nested list: the clear destroys it",
         {"set A k 5", "replacelist A k L", "set A o 1", "clear A", "find A k"},
         "0 1 0 - - | sizes 0 0 list 0 |", nullptr},
        {"a map destroyed and made again at its index",
         {"set A k 1", "destroy A", "create A", "find A k", "set A k 2", "find A k", "set B k 7", "find A k"},
         "0 - 0 - 0 2 0 2 | sizes 1 1 list 1 |", nullptr},
        {"a map destroyed, then asked and set",
         {"set A k 1", "destroy A", "find A k", "set A k 2"}, "0 - 0 0 | sizes - 0 list 1 |",
         "Data structure with index does not exist."},
        {"an index never made", {"set Q k 1", "find Q k"}, "0 0 | sizes 0 0 list 1 |",
         "Data structure with index does not exist."},
        {"indices that are no plain reals name map 0 as the int32 getter reads them",
         {"set A k 1", "find I k", "set I k 2", "find S k", "set S k 3", "find N k", "set N k 4", "find A k"},
         "0 1 0 2 0 3 0 4 | sizes 1 0 list 1 |", nullptr},
        {"too few arguments do nothing", {"set A k 1", "set2 A k", "find1 A", "find A k"},
         "0 0 0 1 | sizes 1 0 list 1 |", nullptr},
        {"a real key beside the text key", {"set A 3 1", "set A k 2", "find A 3", "set A 3 4", "find A k", "find A 3"},
         "0 0 1 0 2 4 | sizes 2 0 list 1 |", nullptr},
        {"whole-number keys set and found again and again",
         {"set A n:3 1", "set A n:3 2", "find A n:3", "set A n:0 5", "find A n:0", "set A n:3 2.5", "find A n:3",
          "find A n:4", "set B n:3 7", "find A n:3", "find B n:3"},
         "0 0 2 0 5 0 2.5 - 0 2.5 7 | sizes 2 1 list 1 |", nullptr},
        {"a text and a nested list at whole-number keys, found, then reals set over them",
         {"set A n:3 s:stored", "find A n:3", "set A n:3 4", "find A n:3", "addlist A n:5 L", "find A n:5",
          "set A n:5 6", "find A n:5", "clear A", "find A n:3", "find A n:5"},
         "0 'stored' 0 4 1 0 0 6 - - - | sizes 0 0 list 1 | 'stored' x0", nullptr},
        {"a whole-number key deleted, and set and found again",
         {"set A n:7 1", "find A n:7", "delete A n:7", "find A n:7", "set A n:7 2", "find A n:7", "size A"},
         "0 1 - - 0 2 1 | sizes 1 0 list 1 |", nullptr},
        {"keys that are no whole numbers in the table's range beside whole ones",
         {"set A n:2.5 1", "find A n:2.5", "find A n:2", "set A n:-1 2", "find A n:-1", "set A n:3000000000 3",
          "find A n:3000000000", "set A n:100000 4", "find A n:100000", "set A n:2 5", "find A n:2.5", "find A n:2"},
         "0 1 - 0 2 0 3 0 4 0 1 5 | sizes 5 0 list 1 |", nullptr},
        {"whole-number keys found under another precision",
         {"set A n:3 1", "set A n:4 2", "find A n:3", "precision 0.5", "find A n:3", "set A n:4 3", "find A n:4",
          "precision 1e-8", "find A n:4", "set A n:3 5", "find A n:3"},
         "0 0 1 - 1 0 3 - 3 0 5 | sizes 2 0 list 1 |", nullptr},
        {"whole-number keys replaced and found by the quick form once the map keeps them, one never set, and one past the kept range",
         {"set A n:0 1", "set A n:0 3", "find A n:0", "set A n:0 5", "find A n:0", "find A n:5", "set A n:999 2",
          "find A n:999", "set A n:999 4.5", "find A n:999"},
         "0 0 3 0 5 - 0 2 0 4.5 | sizes 2 0 list 1 |", nullptr, "hhqqqhhhhh"},
        {"whole-number keys from 1 up set and found by the quick form once the map keeps them",
         {"set A n:1 1", "set A n:1 2", "find A n:1", "set A n:7 3", "set A n:7 4", "find A n:7", "set A n:40 5",
          "set A n:40 6", "set A n:40 7", "find A n:40", "find A n:1"},
         "0 0 2 0 0 4 0 0 0 7 2 | sizes 3 0 list 1 |", nullptr, "hhqhhqhhqqq"},
        {"-0, NaN, fractions, negatives and the table's edge beside whole-number keys",
         {"set A n:0 1", "set A n:-0 2", "find A n:0", "find A n:-0", "set A n:-0 3", "find A n:-0", "find A n:0",
          "set A n:nan 4", "find A n:nan", "set A n:-0.5 5", "find A n:-0.5", "set A n:0.5 6", "find A n:0.5",
          "set A n:2147483647 7", "find A n:2147483647", "set A n:2147483648 8", "find A n:2147483648",
          "set A n:1e300 9", "find A n:1e300", "set A n:-1e300 10", "find A n:-1e300", "find A n:0"},
         "0 0 1 2 0 3 1 0 - 0 5 0 6 0 7 0 8 0 9 0 10 1 | sizes 9 0 list 1 |", nullptr, nullptr},
        {"fractions and signed zeros asked at the whole-number slots they truncate onto, kept and set",
         {"set A n:5 1", "find A n:5", "find A n:5.5", "set A n:5.5 2", "find A n:5.5", "find A n:5", "set A n:0 3",
          "find A n:0", "find A n:-0", "find A n:-0.25", "find A n:0.75", "set A n:5 4", "find A n:5.5", "find A n:5",
          "set A n:-0 5", "find A n:0", "find A n:-0"},
         "0 1 - 0 2 1 0 3 - - - 0 2 4 0 3 5 | sizes 4 0 list 1 |", nullptr, nullptr},
        {"text keys set and found by their records, and a text value the form leaves to the handler",
         {"set A k 1", "set A k 2", "find A k", "set A o s:stored", "find A o", "set A o 3", "find A o", "find A kf"},
         "0 0 2 0 'stored' 0 3 2 | sizes 2 0 list 1 | 'stored' x0", nullptr, nullptr},
        // The finds of a kept whole-number key (its second look-up on) answer from the entry found
        // last: that entry deleted, the map emptied, copied over or read over, then found again.
        {"a whole-number key's entry found again and again, then deleted, cleared, copied over and read over",
         {"set A n:3 1", "find A n:3", "find A n:3", "delete A n:3", "find A n:3", "set A n:3 2", "find A n:3",
          "set A n:3 3", "find A n:3", "clear A", "find A n:3", "set A n:3 4", "find A n:3", "find A n:3",
          "set B n:3 5", "copy A B", "find A n:3", "find A n:3", "set B n:3 6", "read A B", "find A n:3",
          "find B n:3", "set A n:3 7", "find A n:3", "find A n:3", "find B n:3"},
         "0 1 1 - - 0 2 0 3 - - 0 4 4 0 - 5 5 0 - 6 6 0 7 7 6 | sizes 1 1 list 1 |", nullptr,
         "hhqhhhqqhhhqhhqhhqqqqq"},
        {"a whole-number key's entry found again and again, and again after the map has grown",
         {"set A n:3 1", "find A n:3", "find A n:3", "grow A", "find A n:3", "set A n:3 2", "find A n:3",
          "find A n:1100"},
         "0 1 1 201 1 0 2 100 | sizes 201 0 list 1 |", nullptr, nullptr},
        {"entries found again and again, written through their addresses as the debugger writes, and found",
         {"set A n:3 1", "find A n:3", "find A n:3", "poke A n:3 9", "find A n:3", "set A k 1", "find A k",
          "poke A k 8", "find A k", "set A n:3 2", "poke A n:3 5", "find A n:3"},
         "0 1 1 w 9 0 1 w 8 0 w 5 | sizes 2 0 list 1 |", nullptr, nullptr},
        {"a whole-number key's entry found again and again, then given an equal key of another kind",
         {"set A n:3 1", "find A n:3", "find A n:3", "set A i:3 2", "find A n:3", "find A i:3", "set A n:3 4",
          "find A n:3", "find A n:3"},
         "0 1 1 0 2 2 0 4 4 | sizes 1 0 list 1 |", nullptr, nullptr},
        {"a map destroyed, asked by the id it had, and the id given to a new map",
         {"set A n:3 1", "find A n:3", "destroy A", "find A n:3", "set A n:3 2", "create A", "find A n:3", "set A n:3 5",
          "set A n:3 6", "find A n:3"},
         "0 1 - 0 0 0 - 0 0 6 | sizes 1 0 list 1 |", "Data structure with index does not exist.", "hhhhhhhq"},
    };
    // The ways each case runs: as a loop calls, by the handlers alone, asking the quick forms first
    // and asking the find's quick real form before them; and missing every quick road.
    struct Way {
        bool quick;
        bool formFirst;
        bool realFirst;
    };
    constexpr Way kWays[] = {{true, false, false}, {true, true, false}, {true, true, true}, {false, false, false}};
    bool formAnswered = false;
    bool formDeclined = false;
    bool realAnswered = false;
    bool realDeclined = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answers[std::size(kWays)], messages[std::size(kWays)], roads;
        for (size_t w = 0; w < std::size(kWays); ++w) {
            SCOPED_TRACE(w);
            LibraryPass_Begin();
            s_lines.clear();
            ForgetErrors();
            const uint64_t blocksBefore = value_test::BlocksInUse();
            {   // the run's values given back before the blocks are counted
                QuickCallsRun run(kWays[w].quick, kWays[w].formFirst, kWays[w].realFirst);
                answers[w] = run.Run(c.steps);
                if (kWays[w].formFirst && !kWays[w].realFirst)
                    roads = run.Roads();
                if (kWays[w].realFirst) {
                    realAnswered = realAnswered || run.Roads().find('r') != std::string::npos;
                    realDeclined = realDeclined || run.RealDeclined();
                }
            }
            for (const std::string& line : s_lines) messages[w] += line;
            messages[w] += Error_Occurred() ? "error: " + Error_LastText() : "";
            LibraryPass_Begin();
            EXPECT_EQ(value_test::BlocksInUse(), blocksBefore);
        }
        for (size_t w = 1; w < std::size(kWays); ++w) {
            EXPECT_EQ(answers[0], answers[w]) << w;
            EXPECT_EQ(messages[0], messages[w]) << w;
        }
        EXPECT_EQ(answers[0], c.expected);
        if (c.roads != nullptr) {
            EXPECT_EQ(roads, c.roads);
        }
        formAnswered = formAnswered || roads.find('q') != std::string::npos;
        formDeclined = formDeclined || roads.find('h') != std::string::npos;
        if (c.message == nullptr) {
            EXPECT_EQ(messages[0], "");
        } else {
            EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        }
    }
    EXPECT_TRUE(formAnswered);
    EXPECT_TRUE(formDeclined);
    EXPECT_TRUE(realAnswered);
    EXPECT_TRUE(realDeclined);
}

}  // namespace
