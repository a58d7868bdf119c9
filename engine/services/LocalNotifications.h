#pragma once
// The platform's local notifications: send one after a delay, cancel one by id,
// clear those already shown. The stand-in (no notification centre on a desktop)
// is used by default and tests put in a fake.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string message;
  int64_t delayMilliseconds = 0;        // from the moment it is sent
  std::array<int, 4> color{0, 0, 0, 255};  // background, RGBA 0..255
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string largeIcon;                // empty: none
  std::string soundName = "default";
  std::string channel = "default";
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  // A later send with the same id replaces the earlier one.
  virtual void Send(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  // Removes the notifications already shown; scheduled ones stay.
  virtual void ClearShowing() = 0;
  // Per-frame work (the stand-in's due notifications); installed by the start-up shell.
  virtual void Update() {}
};

class LocalNotifications {
 public:
  static LocalNotificationService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<LocalNotificationService> service);
};

}  // namespace eng
