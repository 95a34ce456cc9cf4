#include "runner/rooms/game_session_service.h"
#include "platform/service_slot.h"

namespace {

class NoGameSession final : public GameSessionService {
public:
    void GameStart() override {}
    void GameEnd() override {}
};

NoGameSession g_noSession;
constinit ServiceSlot<GameSessionService> g_session{"GameSession", g_noSession};
const ServiceListing g_sessionListed{g_session};

}  // namespace

GameSessionService& GameSession() { return g_session.Get(); }

void GameSession_Install(GameSessionService* service) { g_session.Install(service); }
