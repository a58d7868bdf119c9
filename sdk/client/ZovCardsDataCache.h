#pragma once
// The wallet card lists of the last wallet reply; empty at every start,
// nothing saved. Main thread only.
#include <cstdint>
#include <vector>

#include "core/singleton/SingletonClass.h"
#include "sdk/client/ClientRecords.h"

namespace ZovClient {

class ZovCardsDataCache : public SingletonClass<ZovCardsDataCache> {
 public:
  void LoadConfig(const std::vector<ZovCardCurrencyConfig>& currencyConfig,
                  const std::vector<ZovCardTypeConfig>& cardTypeConfig);
  void LoadCardsInfo(const std::vector<ZovRedeemCardItem>& card_list, const ZovWallet& walletInfo);
  // Replaces the first wallet card with the same card_timestamp, if any.
  void UpdateWalletCardCode(const ZovWalletCardItem& walletCard);
  void Clear() { *this = ZovCardsDataCache(); }

  std::vector<ZovCardCurrencyConfig> available_currency_list;
  std::vector<ZovCardTypeConfig> available_card_type_list;
  std::vector<ZovRedeemCardItem> redeemCards;
  ZovWallet wallet;
  int32_t dataTimestamp = 0;

 private:
  void ApplyDefaultCurrency();
};

}  // namespace ZovClient
