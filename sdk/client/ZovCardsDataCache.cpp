/*
 * Holds copies of the card lists and gives the redeemable cards the first available currency. The
 * two load calls may come in either order, as both end by applying that currency, which takes
 * effect once all three lists are filled.
 */
#include "sdk/client/ZovCardsDataCache.h"

#include <cmath>

#include "engine/base/Clock.h"

namespace ZovClient {

void ZovCardsDataCache::LoadConfig(const std::vector<ZovCardCurrencyConfig>& currencyConfig,
                                   const std::vector<ZovCardTypeConfig>& cardTypeConfig) {
  available_currency_list = currencyConfig;
  available_card_type_list = cardTypeConfig;
  ApplyDefaultCurrency();
}

void ZovCardsDataCache::LoadCardsInfo(const std::vector<ZovRedeemCardItem>& card_list, const ZovWallet& walletInfo) {
  redeemCards = card_list;
  wallet = walletInfo;
  // Rounded to the nearest second, so 1000.5 becomes 1001.
  dataTimestamp = static_cast<int32_t>(std::llround(eng::Clock::Get().UtcSeconds()));
  ApplyDefaultCurrency();
}

void ZovCardsDataCache::ApplyDefaultCurrency() {
  if (available_card_type_list.empty() || available_currency_list.empty() || redeemCards.empty()) return;
  const auto& first = available_currency_list.front();
  // Replaces whatever currency the card came with.
  for (auto& card : redeemCards) card.currency = first.currency;
}

void ZovCardsDataCache::UpdateWalletCardCode(const ZovWalletCardItem& walletCard) {
  for (auto& card : wallet.redeemed_card_list) {
    if (card.card_timestamp == walletCard.card_timestamp) {
      card = walletCard;
      return;
    }
  }
}

}  // namespace ZovClient
