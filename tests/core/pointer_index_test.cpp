#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/pointer_index.h"

namespace {

// Keys that share their second word start their probes at one place, so their runs are long and
// every erase shifts the run back; keys of several second words are mixed so that runs meet and
// wrap. After each erase, every key still held is found with its value and every erased one is not.
TEST(PointerIndexTest, KeysSharingTheirSecondWordSurviveErasesInAnyOrder)
{
    struct Case {
        int secondWords;
        int firstWords;
        unsigned seed;
    };
    const Case cases[] = {{1, 40, 1}, {3, 12, 2}, {50, 4, 3}, {400, 2, 4}};
    for (const Case& c : cases) {
        PointerIndex<int> index;
        std::vector<int> values(size_t(c.secondWords * c.firstWords));
        struct Key {
            uintptr_t a, b;
            int* value;
            bool held;
        };
        std::vector<Key> keys;
        for (int b = 0; b < c.secondWords; ++b)
            for (int a = 0; a < c.firstWords; ++a) {
                int* value = &values[keys.size()];
                keys.push_back({uintptr_t(0x1000 + a * 24), uintptr_t(0x7000 + b * 560), value, true});
                index.Set(keys.back().a, keys.back().b, value);
            }
        ASSERT_EQ(index.Count(), keys.size());
        std::vector<size_t> order(keys.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(c.seed));
        size_t held = keys.size();
        for (size_t erased : order) {
            index.Erase(keys[erased].a, keys[erased].b);
            keys[erased].held = false;
            --held;
            ASSERT_EQ(index.Count(), held) << c.secondWords;
            for (const Key& key : keys)
                ASSERT_EQ(index.Find(key.a, key.b), key.held ? key.value : nullptr)
                    << c.secondWords << " x " << c.firstWords << ", key " << key.a << "," << key.b;
        }
    }
}

}  // namespace
