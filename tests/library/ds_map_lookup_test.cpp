// CDS_Map look-ups through the full-hash index: keys that share a whole hash, entries of one key
// read twice from the oldest text, and long runs of adds, sets and deletes checked against a plain
// model of the map, walk order included, at bucket counts from one to the default.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/crc_hash.h"
#include "ds_list_map_support.h"

namespace {

class DsMapLookupTest : public DsListMapTest {};

// Reals that differ from 1,000,000 only in their low mantissa bits, by differences the CRC cannot
// see (each mask is a multiple of its polynomial): the same whole hash, yet no two compare equal.
std::vector<double> SameHashReals()
{
    std::vector<double> reals{1e6};
    for (const uint64_t mask : {0x1db710641ull, 0x26d930ac3ull, 0x4db261586ull})
        reals.push_back(std::bit_cast<double>(std::bit_cast<uint64_t>(1e6) ^ mask));
    return reals;
}

std::vector<double> WalkedReals(const CDS_Map& map)
{
    std::vector<double> walked;
    for (const DsMapPair* pair = map.FindFirst(); pair != nullptr && walked.size() <= size_t(map.Size());
         pair = map.FindNext(pair->key))
        walked.push_back(pair->key.real);
    return walked;
}

TEST_F(DsMapLookupTest, KeysOfOneWholeHashAreFoundApartAndSurviveEachOthersDeletion)
{
    const std::vector<double> reals = SameHashReals();
    for (size_t i = 1; i < reals.size(); ++i) {
        ASSERT_EQ(DS_HashValue(*Real(reals[i])), DS_HashValue(*Real(reals[0]))) << i;
        ASSERT_NE(DS_Compare(*Real(reals[i]), *Real(reals[0])), 0) << i;
    }
    for (const int32_t buckets : {1, 16, 4096}) {
        CDS_Map map(buckets);
        ASSERT_TRUE(map.Add(*Real(7), *Real(-1)));
        for (size_t i = 0; i < reals.size(); ++i) ASSERT_TRUE(map.Add(*Real(reals[i]), *Real(double(i))));
        ASSERT_TRUE(map.Add(*Real(8), *Real(-2)));
        for (size_t i = 0; i < reals.size(); ++i) {
            ASSERT_NE(map.Find(*Real(reals[i])), nullptr) << buckets << " " << i;
            EXPECT_TRUE(IsReal(map.Find(*Real(reals[i]))->value, double(i))) << buckets << " " << i;
        }
        // From the middle of the chain of that hash, then its first node, then its last.
        for (const size_t gone : {size_t(2), size_t(0), reals.size() - 1}) {
            ASSERT_TRUE(map.Delete(*Real(reals[gone]))) << buckets << " " << gone;
            EXPECT_EQ(map.Find(*Real(reals[gone])), nullptr) << buckets << " " << gone;
            EXPECT_FALSE(map.Delete(*Real(reals[gone]))) << buckets << " " << gone;
        }
        ASSERT_NE(map.Find(*Real(reals[1])), nullptr) << buckets;
        EXPECT_TRUE(IsReal(map.Find(*Real(reals[1]))->value, 1)) << buckets;
        // Back again, after the one that stayed: in bucket order as in the walk.
        ASSERT_TRUE(map.Add(*Real(reals[0]), *Real(10)));
        ASSERT_TRUE(map.Add(*Real(reals[2]), *Real(12)));
        EXPECT_TRUE(IsReal(map.Find(*Real(reals[0]))->value, 10)) << buckets;
        EXPECT_TRUE(IsReal(map.Find(*Real(reals[2]))->value, 12)) << buckets;
        const std::vector<double> walked = WalkedReals(map);
        const auto at = [&](double key) { return std::find(walked.begin(), walked.end(), key) - walked.begin(); };
        EXPECT_LT(at(reals[1]), at(reals[0])) << buckets;
        EXPECT_LT(at(reals[0]), at(reals[2])) << buckets;
        EXPECT_EQ(walked.size(), 5u) << buckets;
    }
}

// The oldest text adds its entries without looking for equal keys: a key read twice is two entries,
// the first of which look-ups find until it is deleted.
TEST_F(DsMapLookupTest, AKeyReadTwiceFindsItsFirstEntryThenItsSecond)
{
    CDS_Map map;
    // Key 1.0 with value 2.0, key 1.0 with value 3.0, key 5.0 with value 4.0.
    ASSERT_TRUE(map.ReadFromString("0:3FF0000000000000:4000000000000000,0:3FF0000000000000:4008000000000000,"
                                   "0:4014000000000000:4010000000000000",
                                   false));
    ASSERT_EQ(map.Size(), 3);
    EXPECT_TRUE(IsReal(map.Find(*Real(1))->value, 2));
    ASSERT_TRUE(map.Delete(*Real(1)));
    ASSERT_NE(map.Find(*Real(1)), nullptr);
    EXPECT_TRUE(IsReal(map.Find(*Real(1))->value, 3));
    ASSERT_TRUE(map.Delete(*Real(1)));
    EXPECT_EQ(map.Find(*Real(1)), nullptr);
    EXPECT_TRUE(IsReal(map.Find(*Real(5))->value, 4));
}

// A look-up of a real key is remembered so that the same key asked again skips the hash and the
// index; each step below would give a stale answer if the remembered node outlived what changed.
// The keys share one whole hash: base 1e6 + 0.93 is stored, 1e6 + 2.43 is asked, and under the
// precision 1.6 they compare equal while 1e6 (and the int64 1000000) compare unequal to the asked key.
TEST_F(DsMapLookupTest, ARepeatedRealKeyFollowsEveryChangeOfTheMap)
{
    const double defaultPrecision = DataStructures_Get().precision;
    const std::vector<double> reals = SameHashReals();   // 1e6, +0.93, +1.21, +2.43
    const double stored = reals[1], asked = reals[3];
    struct Step {
        const char* name;
        std::function<void(CDS_Map&)> change;   // after Find(asked) found the stored entry
        bool found;                             // what Find(asked) answers then
        double value;
    };
    const Step steps[] = {
        {"nothing changed", [](CDS_Map&) {}, true, 10},
        {"its value set by the asked key", [&](CDS_Map& map) { map.Set(*Real(asked), *Real(20), nullptr); }, true, 20},
        {"the entry given an int64 key the asked key does not match",
         [](CDS_Map& map) { map.Set(*Held(ScriptValue::MakeInt64(1000000)), *Real(30), nullptr); }, false, 0},
        {"the entry given a real key the asked key does not match",
         [&](CDS_Map& map) { map.Set(*Real(reals[0]), *Real(30), nullptr); }, false, 0},
        {"the entry deleted and another added",
         [&](CDS_Map& map) {
             map.Delete(*Real(stored));
             map.Add(*Real(7), *Real(70));
         },
         false, 0},
        {"the map cleared and another entry added",
         [](CDS_Map& map) {
             map.Clear();
             map.Add(*Real(7), *Real(70));
         },
         false, 0},
        {"the map read from a text", [](CDS_Map& map) { map.ReadFromString("0:401C000000000000:4051800000000000", false); },
         false, 0},
        {"the precision narrowed", [](CDS_Map&) { DataStructures_Get().precision = 0.25; }, false, 0},
        {"an entry of a nearer key added after it", [&](CDS_Map& map) { map.Add(*Real(reals[2]), *Real(40)); }, true, 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        DataStructures_Get().precision = 1.6;
        CDS_Map map;
        ASSERT_TRUE(map.Add(*Real(stored), *Real(10)));
        ASSERT_NE(map.Find(*Real(asked)), nullptr);
        step.change(map);
        const DsMapPair* pair = map.Find(*Real(asked));
        ASSERT_EQ(pair != nullptr, step.found);
        if (pair != nullptr) {
            EXPECT_TRUE(IsReal(pair->value, step.value));
        }
    }
    DataStructures_Get().precision = defaultPrecision;
}

// The same for a text key: the entry found is remembered while its key is the very record asked
// with; each step below would give a stale or missing answer if that outlived what changed.
TEST_F(DsMapLookupTest, ARepeatedTextKeyFollowsEveryChangeOfTheMap)
{
    const Held asked = Text("key");
    struct Step {
        const char* name;
        std::function<void(CDS_Map&)> change;   // after Set(asked) and Find(asked) found the entry
        bool found;                             // what Find(asked) answers then
        double value;
    };
    const Step steps[] = {
        {"nothing changed", [](CDS_Map&) {}, true, 10},
        {"its value set by the same record", [&](CDS_Map& map) { map.Set(*asked, *Real(20), nullptr); }, true, 20},
        {"its value set by another record of the text", [](CDS_Map& map) { map.Set(*Text("key"), *Real(30), nullptr); },
         true, 30},
        {"another text looked up", [](CDS_Map& map) { EXPECT_TRUE(IsReal(map.Find(*Text("other"))->value, 5)); }, true, 10},
        {"a real looked up", [](CDS_Map& map) { EXPECT_EQ(map.Find(*Real(0)), nullptr); }, true, 10},
        {"the entry deleted", [](CDS_Map& map) { ASSERT_TRUE(map.Delete(*Text("key"))); }, false, 0},
        {"the entry deleted and the text added again", [](CDS_Map& map) {
             ASSERT_TRUE(map.Delete(*Text("key")));
             ASSERT_TRUE(map.Add(*Text("key"), *Real(40)));
         },
         true, 40},
        {"the map cleared", [](CDS_Map& map) { map.Clear(); }, false, 0},
        {"the map read from a text", [](CDS_Map& map) { map.ReadFromString("0:401C000000000000:4051800000000000", false); },
         false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CDS_Map map;
        ASSERT_TRUE(map.Add(*Text("other"), *Real(5)));
        map.Set(*asked, *Real(10), nullptr);
        ASSERT_NE(map.Find(*asked), nullptr);
        step.change(map);
        const DsMapPair* pair = map.Find(*asked);
        ASSERT_EQ(pair != nullptr, step.found);
        if (pair != nullptr) {
            EXPECT_TRUE(IsReal(pair->value, step.value));
            EXPECT_EQ(pair->key.Kind(), ValueKind::String);
        }
        EXPECT_EQ(map.Find(*Text("key")), pair) << "a look-up by another record of the text agrees";
    }
}

// A plain model: entries in insertion order; the walk is that order stably sorted by bucket.
struct ModelEntry {
    std::string text;   // empty for a real key
    double real;
    double value;
};

Held KeyOf(const ModelEntry& entry) { return entry.text.empty() ? Real(entry.real) : Text(entry.text.c_str()); }

TEST_F(DsMapLookupTest, LongRunsOfChangesMatchAPlainModel)
{
    for (const int32_t buckets : {1, 7, 64, 4096}) {
        CDS_Map map(buckets);
        std::vector<ModelEntry> model;
        std::mt19937 random(static_cast<uint32_t>(buckets));
        // 600 distinct keys, half texts, half reals, so the index grows several times and runs of
        // probes wrap and shift back on deletion.
        std::vector<ModelEntry> keys;
        for (int i = 0; i < 600; ++i)
            keys.push_back(i % 2 == 0 ? ModelEntry{"k" + std::to_string(i * 31), 0, 0} : ModelEntry{"", i * 0.25, 0});
        const auto inModel = [&](const ModelEntry& key) {
            return std::find_if(model.begin(), model.end(),
                                [&](const ModelEntry& e) { return e.text == key.text && e.real == key.real; });
        };
        for (int step = 0; step < 4000; ++step) {
            const ModelEntry& key = keys[random() % keys.size()];
            const double value = step;
            auto found = inModel(key);
            switch (random() % 3) {
            case 0:
                ASSERT_EQ(map.Add(*KeyOf(key), *Real(value)), found == model.end()) << buckets << " " << step;
                if (found == model.end())
                    model.push_back({key.text, key.real, value});
                break;
            case 1:
                map.Set(*KeyOf(key), *Real(value), nullptr);
                if (found == model.end())
                    model.push_back({key.text, key.real, value});
                else
                    found->value = value;
                break;
            default:
                ASSERT_EQ(map.Delete(*KeyOf(key)), found != model.end()) << buckets << " " << step;
                if (found != model.end())
                    model.erase(found);
                break;
            }
            if (step % 500 == 499 && step < 2000) {
                // Emptied halfway: the index starts over with the slots it has.
                map.Clear();
                model.clear();
            }
        }
        ASSERT_EQ(map.Size(), int32_t(model.size())) << buckets;
        for (const ModelEntry& key : keys) {
            const auto found = inModel(key);
            const DsMapPair* pair = map.Find(*KeyOf(key));
            ASSERT_EQ(pair != nullptr, found != model.end()) << buckets << " " << key.text << key.real;
            if (pair != nullptr) {
                EXPECT_TRUE(IsReal(pair->value, found->value)) << buckets << " " << key.text << key.real;
            }
        }
        const uint32_t mask = uint32_t(buckets - 1);
        std::stable_sort(model.begin(), model.end(), [&](const ModelEntry& a, const ModelEntry& b) {
            return (DS_HashValue(*KeyOf(a)) & mask) < (DS_HashValue(*KeyOf(b)) & mask);
        });
        std::vector<double> expected, walked;
        for (const ModelEntry& entry : model) expected.push_back(entry.value);
        for (const DsMapPair* pair = map.FindFirst(); pair != nullptr && walked.size() <= model.size();
             pair = map.FindNext(pair->key))
            walked.push_back(pair->value.real);
        EXPECT_EQ(walked, expected) << buckets;
    }
}

// Text keys kept in variables: the same records asked with again and again, as a game's loops ask,
// so that sets and finds take the entry that holds the very record; now and then another record of
// the same text, or the record with flags on its value, asks instead. Every answer, and the key
// each entry keeps, matches a plain model.
TEST_F(DsMapLookupTest, TextKeysKeptInVariablesMatchAPlainModel)
{
    for (const int32_t buckets : {1, 64, 4096}) {
        CDS_Map map(buckets);
        std::vector<Held> kept;
        for (int i = 0; i < 300; ++i) kept.push_back(Text(("v" + std::to_string(i * 7)).c_str()));
        std::vector<std::pair<std::string, double>> model;
        std::mt19937 random(static_cast<uint32_t>(buckets) + 11u);
        for (int step = 0; step < 6000; ++step) {
            const size_t k = random() % kept.size();
            const std::string text = kept[k]->str->text;
            // Mostly the kept record; else a record of its own, or the kept one flagged.
            const uint32_t how = random() % 8;
            Held asked = how == 0 ? Text(text.c_str()) : kept[k];
            if (how == 1)
                (*asked).flags = ValueFlag::Enumerable;
            auto found = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == text; });
            const double value = step;
            switch (random() % 4) {
            case 0:
            case 1: {
                map.Set(*asked, *Real(value), nullptr);
                if (found == model.end())
                    model.emplace_back(text, value);
                else
                    found->second = value;
                const DsMapPair* pair = map.Find(*asked);
                ASSERT_NE(pair, nullptr) << buckets << " " << step;
                // The entry takes the key it was set with: its record and flags.
                EXPECT_EQ(pair->key.str, asked->str) << buckets << " " << step;
                EXPECT_EQ(pair->key.flags, asked->flags) << buckets << " " << step;
                break;
            }
            case 2: {
                const DsMapPair* pair = map.Find(*asked);
                ASSERT_EQ(pair != nullptr, found != model.end()) << buckets << " " << step;
                if (pair != nullptr) {
                    EXPECT_TRUE(IsReal(pair->value, found->second)) << buckets << " " << step;
                }
                break;
            }
            default:
                if (random() % 4 == 0) {
                    ASSERT_EQ(map.Delete(*asked), found != model.end()) << buckets << " " << step;
                    if (found != model.end())
                        model.erase(found);
                }
                break;
            }
        }
        ASSERT_EQ(map.Size(), int32_t(model.size())) << buckets;
        for (const auto& [text, value] : model) {
            const DsMapPair* pair = map.Find(*Text(text.c_str()));
            ASSERT_NE(pair, nullptr) << buckets << " " << text;
            EXPECT_TRUE(IsReal(pair->value, value)) << buckets << " " << text;
        }
    }
}

// A whole number and reals just above it that share its whole hash (as SameHashReals, around
// another base).
std::vector<double> SameHashRealsAround(double base)
{
    std::vector<double> reals{base};
    for (const uint64_t mask : {0x1db710641ull, 0x26d930ac3ull, 0x4db261586ull})
        reals.push_back(std::bit_cast<double>(std::bit_cast<uint64_t>(base) ^ mask));
    return reals;
}

// Whole-number keys are found through a table by their value; each step below would give a stale
// answer (or read a freed entry) if the table outlived what changed. Around the key 8 the reals
// of its hash lie 8 + a, 8 + b and 8 + c (a < b < c); a precision p with max(b, c - b) <= p < c
// makes 8 + b equal to 8 and to 8 + c, which is not equal to 8; one between a and b makes 8 + a
// equal to 8 and one below a does not.
TEST_F(DsMapLookupTest, WholeNumberKeysFollowEveryChangeOfTheMap)
{
    const double defaultPrecision = DataStructures_Get().precision;
    const std::vector<double> reals = SameHashRealsAround(8);
    const double a = reals[1] - 8, b = reals[2] - 8, c = reals[3] - 8;
    ASSERT_TRUE(0 < a && a < b && b < c) << a << " " << b << " " << c;
    for (size_t i = 1; i < reals.size(); ++i) ASSERT_EQ(DS_HashValue(*Real(reals[i])), DS_HashValue(*Real(8))) << i;
    const double linking = (std::max(b, c - b) + c) / 2;   // 8 + b equals both, 8 + c not 8
    const double narrow = a / 2, wide = (a + b) / 2;
    struct Step {
        const char* name;
        double precision;
        std::function<void(CDS_Map&)> fill;     // before the first look-ups
        double asked;
        std::function<void(CDS_Map&)> change;   // after them
        bool found;                             // what Find(asked) answers then
        double value;
    };
    const auto seven = [](CDS_Map& map) {
        map.Add(*Real(6), *Real(60));
        map.Add(*Real(7), *Real(70));
    };
    const Step steps[] = {
        {"nothing changed", defaultPrecision, seven, 7, [](CDS_Map&) {}, true, 70},
        {"its value set, the old one given back", defaultPrecision, seven, 7,
         [](CDS_Map& map) {
             Held old;
             map.Set(*Real(7), *Real(71), &*old);
             EXPECT_TRUE(IsReal(*old, 70));
         },
         true, 71},
        {"its value replaced", defaultPrecision, seven, 7, [](CDS_Map& map) { map.Replace(*Real(7), *Real(72)); }, true, 72},
        {"the entry deleted", defaultPrecision, seven, 7, [](CDS_Map& map) { map.Delete(*Real(7)); }, false, 0},
        {"the entry deleted and added back", defaultPrecision, seven, 7,
         [](CDS_Map& map) {
             map.Delete(*Real(7));
             map.Add(*Real(7), *Real(73));
         },
         true, 73},
        {"the map cleared and the key added back", defaultPrecision, seven, 7,
         [](CDS_Map& map) {
             map.Clear();
             map.Add(*Real(7), *Real(74));
         },
         true, 74},
        {"the map read from a text", defaultPrecision, seven, 7,
         [](CDS_Map& map) { map.ReadFromString("0:401C000000000000:4051800000000000", false); }, true, 70},
        {"the map copied from another", defaultPrecision, seven, 7,
         [](CDS_Map& map) {
             CDS_Map other;
             other.Add(*Real(7), *Real(75));
             map.Assign(&other);
         },
         true, 75},
        {"the entry given an int64 key", defaultPrecision, seven, 7,
         [](CDS_Map& map) { map.Set(*Held(ScriptValue::MakeInt64(7)), *Real(76), nullptr); }, true, 76},
        {"a key of -0 asked first, then 0", defaultPrecision, [](CDS_Map& map) { map.Add(*Real(-0.0), *Real(1)); }, -0.0,
         [](CDS_Map& map) { ASSERT_NE(map.Find(*Real(-0.0)), nullptr); }, false, 0},
        {"an earlier entry of its hash given a key equal to it", linking,
         [&](CDS_Map& map) {
             map.Add(*Real(reals[3]), *Real(10));
             map.Add(*Real(8), *Real(20));
         },
         8, [&](CDS_Map& map) { map.Set(*Real(reals[2]), *Real(30), nullptr); }, true, 30},
        {"the precision widened over an earlier entry of its hash", narrow,
         [&](CDS_Map& map) {
             map.Add(*Real(reals[1]), *Real(10));
             map.Add(*Real(8), *Real(20));
         },
         8, [&](CDS_Map&) { DataStructures_Get().precision = wide; }, true, 10},
        {"a whole key far beyond the entry count", defaultPrecision,
         [](CDS_Map& map) { map.Add(*Real(100000), *Real(5)); }, 100000, [](CDS_Map&) {}, true, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        DataStructures_Get().precision = step.precision;
        CDS_Map map;
        step.fill(map);
        // Asked twice: the second answer comes from the table.
        const DsMapPair* before = map.Find(*Real(step.asked));
        EXPECT_EQ(map.Find(*Real(step.asked)), before);
        step.change(map);
        // The 0 of the -0 step is asked here, after -0 was.
        const double asked = std::signbit(step.asked) ? 0.0 : step.asked;
        const DsMapPair* pair = map.Find(*Real(asked));
        ASSERT_EQ(pair != nullptr, step.found);
        if (pair != nullptr) {
            EXPECT_TRUE(IsReal(pair->value, step.value));
        }
    }
    DataStructures_Get().precision = defaultPrecision;
}

// Whole-number keys (and a few halves between them) through long runs of adds, sets, replaces,
// deletes and clears, each answer checked against a plain model as it is given.
TEST_F(DsMapLookupTest, LongRunsOfWholeNumberKeysMatchAPlainModel)
{
    CDS_Map map(64);
    std::vector<std::pair<double, double>> model;   // key, value
    std::mt19937 random(7);
    const auto inModel = [&](double key) {
        return std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
    };
    for (int step = 0; step < 6000; ++step) {
        const uint32_t pick = random() % 400;
        const double key = pick < 360 ? double(pick) : (pick - 360) + 0.5;
        const double value = step;
        auto found = inModel(key);
        switch (random() % 5) {
        case 0:
            ASSERT_EQ(map.Add(*Real(key), *Real(value)), found == model.end()) << step;
            if (found == model.end())
                model.emplace_back(key, value);
            break;
        case 1:
            map.Set(*Real(key), *Real(value), nullptr);
            if (found == model.end())
                model.emplace_back(key, value);
            else
                found->second = value;
            break;
        case 2:
            ASSERT_EQ(map.Replace(*Real(key), *Real(value)), found != model.end()) << step;
            if (found == model.end())
                model.emplace_back(key, value);
            else
                found->second = value;
            break;
        case 3:
            ASSERT_EQ(map.Delete(*Real(key)), found != model.end()) << step;
            if (found != model.end())
                model.erase(found);
            break;
        default:
            break;
        }
        found = inModel(key);
        const DsMapPair* pair = map.Find(*Real(key));
        ASSERT_EQ(pair != nullptr, found != model.end()) << step << " " << key;
        if (pair != nullptr) {
            ASSERT_TRUE(IsReal(pair->value, found->second)) << step << " " << key;
        }
        if (step % 1500 == 1499) {
            map.Clear();
            model.clear();
        }
    }
    ASSERT_EQ(map.Size(), int32_t(model.size()));
    for (const auto& [key, value] : model) {
        const DsMapPair* pair = map.Find(*Real(key));
        ASSERT_NE(pair, nullptr) << key;
        EXPECT_TRUE(IsReal(pair->value, value)) << key;
    }
}

}  // namespace

// Texts in pairs: two whose hashes share their top 16 bits (the index's tag) but differ,
// and two whose whole hashes are equal.
struct TextPairs {
    std::pair<std::string, std::string> sameTag;
    std::pair<std::string, std::string> sameHash;
};
TextPairs CollidingTexts()
{
    // Texts of random numbers (counted texts rarely meet on a whole hash: the CRC is linear), each
    // hash beside its text's place, sorted: equal hashes and equal tags lie side by side.
    std::mt19937_64 random(5);
    std::vector<std::string> texts;
    std::vector<uint64_t> sorted;
    for (uint32_t n = 0; n < 300000; ++n) {
        texts.push_back("t" + std::to_string(random()));
        sorted.push_back(uint64_t(CRC_HashString(texts.back().c_str())) << 32 | n);
    }
    std::sort(sorted.begin(), sorted.end());
    const auto text = [&](uint64_t entry) { return texts[uint32_t(entry)]; };
    TextPairs pairs;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const uint32_t hash = uint32_t(sorted[i] >> 32);
        const uint32_t before = uint32_t(sorted[i - 1] >> 32);
        if (hash == before && pairs.sameHash.first.empty())
            pairs.sameHash = {text(sorted[i - 1]), text(sorted[i])};
        if (hash != before && hash >> 16 == before >> 16 && pairs.sameTag.first.empty())
            pairs.sameTag = {text(sorted[i - 1]), text(sorted[i])};
    }
    return pairs;
}

// Text keys kept in variables whose hashes share the index's tag, or the whole hash: each set
// through its own record changes its own entry, whichever entry the index meets first, and finds
// through the records, through other records of the same texts and after a deletion agree.
TEST_F(DsMapLookupTest, TextKeysOfOneTagOrOneHashSetAndFindTheirOwnEntries)
{
    const TextPairs pairs = CollidingTexts();
    ASSERT_FALSE(pairs.sameTag.first.empty());
    ASSERT_FALSE(pairs.sameHash.first.empty());
    const uint32_t tagA = DS_HashValue(*Text(pairs.sameTag.first.c_str()));
    const uint32_t tagB = DS_HashValue(*Text(pairs.sameTag.second.c_str()));
    ASSERT_EQ(tagA >> 16, tagB >> 16);
    ASSERT_NE(tagA, tagB);
    ASSERT_EQ(DS_HashValue(*Text(pairs.sameHash.first.c_str())), DS_HashValue(*Text(pairs.sameHash.second.c_str())));
    for (const auto& [first, second] : {pairs.sameTag, pairs.sameHash}) {
        for (const int32_t buckets : {1, 4096}) {
            for (const bool secondFirst : {false, true}) {
                CDS_Map map(buckets);
                const Held a = Text(first.c_str());
                const Held b = Text(second.c_str());
                const Held& added = secondFirst ? b : a;
                const Held& next = secondFirst ? a : b;
                ASSERT_TRUE(map.Add(*added, *Real(-1)));
                ASSERT_TRUE(map.Add(*next, *Real(-2)));
                for (int round = 0; round < 4; ++round) {
                    map.Set(*a, *Real(10 + round), nullptr);
                    map.Set(*b, *Real(20 + round), nullptr);
                    ASSERT_EQ(map.Size(), 2) << first << " " << second;
                    ASSERT_NE(map.Find(*a), nullptr);
                    ASSERT_NE(map.Find(*b), nullptr);
                    EXPECT_TRUE(IsReal(map.Find(*b)->value, 20 + round)) << first << " " << second << " " << buckets;
                    EXPECT_TRUE(IsReal(map.Find(*a)->value, 10 + round)) << first << " " << second << " " << buckets;
                    EXPECT_TRUE(IsReal(map.Find(*Text(first.c_str()))->value, 10 + round)) << first;
                    EXPECT_TRUE(IsReal(map.Find(*Text(second.c_str()))->value, 20 + round)) << second;
                }
                ASSERT_TRUE(map.Delete(*added));
                EXPECT_EQ(map.Find(*added), nullptr) << first << " " << second << " " << buckets;
                map.Set(*next, *Real(7), nullptr);
                ASSERT_NE(map.Find(*next), nullptr);
                EXPECT_TRUE(IsReal(map.Find(*next)->value, 7)) << first << " " << second << " " << buckets;
                map.Set(*added, *Real(8), nullptr);
                EXPECT_EQ(map.Size(), 2);
                EXPECT_TRUE(IsReal(map.Find(*added)->value, 8)) << first << " " << second << " " << buckets;
                EXPECT_TRUE(IsReal(map.Find(*next)->value, 7)) << first << " " << second << " " << buckets;
            }
        }
    }
}
