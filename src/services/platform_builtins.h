#pragma once
// The service built-ins of other platforms' services (advertising, rating, social network,
// analytics, tiles, haptics, the console back-ends, a cloud save service), which answer fixed values
// here, and the release-mode switch, the player-launch built-ins and the extension stubs.
#include "core/builtin_registry.h"

namespace PlatformBuiltins {
extern const BuiltinHandler EnableAdsOld, AdsEnable, AdsDisable, DisableAdsOld, AdsMove, AdsEvent, AdsDisplaySize,
    AdsZero, AdsNothing, AdsSetup, LeaveRating, FacebookZero, FacebookLogin, FacebookStatus, FacebookGraphRequest,
    FacebookDialog, FacebookEmptyText, FacebookLaunchOfferwall, FacebookPostMessage, FacebookSendInvite,
    AnalyticsEvent, AnalyticsEventExt, TileTitle, TileContent, TileImage, TileNotSupported, TileWideContent,
    TileCycleImages, SaveServiceEmpty, HapticPlay, HapticStop, ConsoleBackEnd, ReleaseMode, PlayerRun,
    PlayerRestarted, PlayerLaunchArgs, ExtensionStubReal, ExtensionStubString;
}  // namespace PlatformBuiltins
