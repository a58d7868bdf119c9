#pragma once
// Where one picture's own bundle stands in the store against the CDN.
enum class AssetUpdateStatus : int {
  NotExsited = 0,  // no bundle file in the store
  NeedUpdate = 1,  // the store's version is below the CDN's
  Updated = 2,     // nothing to fetch (also when either version entry is missing)
};
