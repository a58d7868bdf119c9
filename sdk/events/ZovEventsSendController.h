#pragma once
// One event queue: numbers and stamps each record, keeps the open batch and
// the batches handed to the sender, and sends by the trigger rule (at least
// EventSendingTriggerCount open records and 5 s since the last send that
// left) or when asked.
//
// Write-through: after every change the queue's key holds every record not
// yet accepted (in flight first, then open) as batch JSON; a restart loads
// them all as the open batch and clears nothing, and records leave the copy
// only once accepted. Off the frame: the main thread only stamps and appends;
// the copy's JSON and its commit, and a send's JSON, trimming and cipher, run
// on the background writer, and the post starts when it reports back, so a
// batch reaches the collector only after the copy holding it is on disk. A
// batch's common fields are those in force at the frame after its send starts.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/events/ZovEventModels.h"

namespace ZovEventSystem {

class ZovEventsSendController {
 public:
  static constexpr double Zov_Events_Min_Send_Interval = 5.0;

  class ZovEventsSender {
   public:
    virtual ~ZovEventsSender() = default;
    // The whole send on the calling thread: BodyMaker's body, then PostBody.
    virtual void SendEventsData(const std::string& batchedEvents, std::function<void(bool)> resultHandler);
    // Makes the request body of a batch (empty when it cannot be made); the
    // maker keeps what it needs by value, so it may run on any thread later.
    virtual std::function<std::string(const std::string&)> BodyMaker() const = 0;
    // Posts a prepared body (main thread); reports the success once.
    virtual void PostBody(std::string body, std::function<void(bool)> resultHandler) = 0;
  };
  // The tracker's common data, or null before it is built.
  using CommonDataSource = std::function<const ZovEventBaseData*()>;

  // Loads the saved batch under "ZovEventSystem." + modelName + "_Local_Saved_Events_Key_V2".
  ZovEventsSendController(const std::string& modelName, ZovEventsSender& sender, CommonDataSource commonData);
  ~ZovEventsSendController();
  ZovEventsSendController(const ZovEventsSendController&) = delete;
  ZovEventsSendController& operator=(const ZovEventsSendController&) = delete;

  // Stamps the record's id, time and session milliseconds, queues it.
  template <class T>
  void AddNewRecord(T record) {
    record.custom_local_event_id = mCustomLocalEventID();
    record.time = DateTimeNow();
    record.milisecs_in_session = sessionMilliseconds_ ? sessionMilliseconds_() : 0;
    AddNewRecordJson(record.ToJson());
  }
  void AddNewRecordJson(Json record);
  void SendCurrentEvents(bool saveBeforeSending);
  void HandleAppEnterBackground() { SendCurrentEvents(true); }

  int EventSendingTriggerCount = 1;
  std::function<int64_t()> sessionMilliseconds_;

  const std::string& Key() const { return mLocalSavedEventsKey; }
  size_t OpenCount() const;
  size_t InSendingCount() const;
  // Batch JSON: the common fields (platform lower-cased, time = sendTime), then "events".
  static std::string BatchJson(const ZovEventBaseData* common, const std::vector<std::shared_ptr<const Json>>& records,
                               const std::string& sendTime);

 private:
  using Record = std::shared_ptr<const Json>;
  struct InFlight {
    uint64_t id = 0;
    std::vector<Record> records;
  };
  // What the main thread and the writer share, under its lock.
  struct Shared {
    std::mutex mutex;
    std::string key;
    std::vector<Record> open;
    std::list<InFlight> inSending;
    std::shared_ptr<const ZovEventBaseData> head;
    bool writeQueued = false;
    // The writer's side: the copy as it should be now, written and committed.
    void WriteCopy();
  };

  int32_t mCustomLocalEventID() { return ++mLastCustomLocalEventId; }
  bool mISCountEnoughAndIntervalReachForSending() const;
  void mLoadLocalSavedEvents();
  // Hands a write of the copy to the writer unless one is waiting there.
  void mSaveCurrentEvents(bool force = false);
  bool StartSend(bool saveBeforeSending);
  // Next frame: takes the common fields in force and hands the batch to the writer.
  void MakeAndPost(uint64_t id, std::vector<Record> records);
  void mDidCompleteSendingRecords(uint64_t batchId, bool success);
  std::shared_ptr<const ZovEventBaseData> Head() const;

  std::string mLocalSavedEventsKey;
  ZovEventsSender& mEventsSender;
  CommonDataSource commonData_;
  int32_t mLastCustomLocalEventId = 0;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  uint64_t lastBatchId_ = 0;
  double _lastSendTime = -1e300;  // UTC seconds
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ZovEventSystem
