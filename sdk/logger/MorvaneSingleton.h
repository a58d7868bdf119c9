#pragma once
// The logger layer's plain singleton: one object per process, created on first
// use under the class's lock (the SDK's one locked singleton form).
#include "sdk/util/SdkSingleton.h"

namespace ZoLogger::Utils {

template <class T>
using MorvaneSingleton = ZovSdk::LockedSingleton<T>;

}  // namespace ZoLogger::Utils
