/*
 * Defines the game session slot with a default whose start and end do nothing, so both can be
 * called before any module is installed.
 */
#include "runner/rooms/game_session_service.h"
#include "platform/service_slot.h"

namespace {

class NoGameSession final : public GameSessionService {
public:
    void GameStart() override {}
    void GameEnd() override {}
};

NoGameSession g_noSession;

}  // namespace

constinit ServiceSlot<GameSessionService> GameSession{"GameSession", g_noSession};
const ServiceListing g_sessionListed{GameSession};
