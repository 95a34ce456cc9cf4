#include "runner/instances/sprite_service.h"

namespace {

class NoSprites final : public SpriteService {
public:
    bool Find(int32_t, InstanceSpriteInfo&) override { return false; }
    InstanceSkeleton* MakeSkeleton(int32_t) override { return nullptr; }
};

NoSprites g_none;
SpriteService* g_installed = &g_none;

}  // namespace

SpriteService& Sprites() { return *g_installed; }

void Sprites_Install(SpriteService* service) { g_installed = service != nullptr ? service : &g_none; }
