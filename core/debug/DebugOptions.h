#pragma once
// Tester options read by gameplay and screens through DebugOptions::Current().
// Switches are stored under their own names; tuning values live in memory only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DebugOptions {
 public:
  using Listener = std::function<void(DebugOptions& sender, const std::string& propertyName)>;

  // Created on first use with the defaults and the stored switches.
  static DebugOptions& Current();
  // A container read afresh from the store (Current uses it once).
  DebugOptions();

  bool SkipAdBoolean() const { return skipAd_; }
  void SetSkipAdBoolean(bool value);
  bool IsZhCNBoolean() const { return isZhCN_; }
  void SetIsZhCNBoolean(bool value);
  bool IsPlayPutTweezer() const { return isPlayPutTweezer_; }
  void SetIsPlayPutTweezer(bool value);
  int VibrationRange() const { return vibrationRange_; }
  void SetVibrationRange(int value);
  float TweezerScale() const { return tweezerScale_; }
  void SetTweezerScale(float value);
  float TweezerHeight() const { return tweezerHeight_; }
  void SetTweezerHeight(float value);

  // Actions of the "TestButton" category that travel over the bus.
  void FillAll();
  void IronAll();
  void ShowIcons();
  void HideIcons();

  // Both notices carry the sender and the property name; a listener that reads
  // the option sees the new value.
  uint64_t AddPropertyChanged(Listener listener) { return Add(propertyChanged_, std::move(listener)); }
  void RemovePropertyChanged(uint64_t token) { Remove(propertyChanged_, token); }
  uint64_t AddNotifyPropertyChanged(Listener listener) { return Add(notify_, std::move(listener)); }
  void RemoveNotifyPropertyChanged(uint64_t token) { Remove(notify_, token); }

 private:
  using Listeners = std::vector<std::pair<uint64_t, Listener>>;
  uint64_t Add(Listeners& list, Listener listener);
  static void Remove(Listeners& list, uint64_t token);
  void Announce(const std::string& name, const std::string& valueText);

  bool skipAd_ = false;
  bool isZhCN_ = false;
  bool isPlayPutTweezer_ = false;
  int vibrationRange_ = 15;
  float tweezerScale_ = 1.17f;
  float tweezerHeight_ = 0.0f;
  Listeners propertyChanged_;
  Listeners notify_;
  uint64_t nextToken_ = 1;
};
