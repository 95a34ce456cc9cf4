#include "runner/rooms/game_session_service.h"

namespace {

class NoGameSession final : public GameSessionService {
public:
    void GameStart() override {}
    void GameEnd() override {}
};

NoGameSession g_noSession;
GameSessionService* g_session = &g_noSession;

}  // namespace

GameSessionService& GameSession() { return *g_session; }

void GameSession_Install(GameSessionService* service) { g_session = service != nullptr ? service : &g_noSession; }
