/*
 * Supplies the fixed answers from one function-local static, made on the first Get and shared by
 * later callers.
 */
#include "sdk/ports/IAttribution.h"

namespace {

// "Organic", no source, channel or campaign, and no notice ever.
class OrganicAttribution : public IAttribution {
 public:
  std::string UserCategory() override { return "Organic"; }
  std::string MediaSource() override { return ""; }
  std::string AFChannel() override { return ""; }
  std::string CampaignID() override { return ""; }
  // The handler is dropped, yet each call still returns a new non-zero token, starting at 1.
  uint64_t AddUserCategoryChanged(CategoryHandler) override { return ++lastToken_; }
  void RemoveUserCategoryChanged(uint64_t) override {}

 private:
  uint64_t lastToken_ = 0;
};

}  // namespace

IAttribution& eng::NullService<IAttribution>::Get() {
  static OrganicAttribution organic;
  return organic;
}
