#pragma once
// A sprite service answering from a test's lookup function (none set: no sprites), installed while
// it lives; the destructor puts back the absent sprites.
#include <cstdint>

#include "runner/instances/sprite_service.h"

namespace sprite_test {

class SpriteTable final : public SpriteService {
public:
    using Find_t = bool (*)(int32_t index, InstanceSpriteInfo& out);

    explicit SpriteTable(Find_t lookup = nullptr) : find(lookup), m_previous(&Sprites()) { Sprites.Install(this); }
    ~SpriteTable() override { Sprites.Install(m_previous); }
    SpriteTable(const SpriteTable&) = delete;
    SpriteTable& operator=(const SpriteTable&) = delete;

    bool Find(int32_t index, InstanceSpriteInfo& out) override { return find != nullptr && find(index, out); }
    InstanceSkeleton* MakeSkeleton(int32_t) override { return nullptr; }
    bool PlaybackSpeed(int32_t, float&) override { return false; }

    Find_t find;

private:
    SpriteService* m_previous;
};

}  // namespace sprite_test
