/*
 * Passes each home-screen call on at once, with no state or filter of its own: game starts,
 * replays and the daily and shop pages go to DotEvent, the three tab clicks to MZoLogger.
 */
#include "app/analytics/HomeAnalytics.h"

#include "app/analytics/DotEvent.h"
#include "app/analytics/MZoLogger.h"

void HomeAnalytics::StartGame() { DotEvent::StartGame(); }
void HomeAnalytics::DailyModStart() { DotEvent::DailyModStart(); }
void HomeAnalytics::ReplayGame(const std::string& id) { DotEvent::ReplayGame(id); }
void HomeAnalytics::EnterDaily() { DotEvent::EnterDaily(); }
void HomeAnalytics::EnterShop() { DotEvent::EnterShop(); }
void HomeAnalytics::ClickHomePage() { MZoLogger::Instance().ClickHomePage(); }
void HomeAnalytics::ClickCabinetPage() { MZoLogger::Instance().ClickCabinetPage(); }
void HomeAnalytics::ClickCollectionPage() { MZoLogger::Instance().ClickCollectionPage(); }
