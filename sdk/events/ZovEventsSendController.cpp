/*
 * Carries records from the open list to an in-flight batch and then out of the queue, or back to
 * the open list when the send fails. AddNewRecordJson and SendCurrentEvents lead to StartSend,
 * which detaches the batch; MakeAndPost then goes through the writer thread and back to the main
 * thread, and the result ends in mDidCompleteSendingRecords. The lists live in Shared behind its
 * mutex, and writer jobs hold Shared by shared_ptr so that they can finish after the controller is
 * gone. Main-thread callbacks use the controller itself and so first test that alive_ has not
 * expired.
 */
#include "sdk/events/ZovEventsSendController.h"

#include "core/settings/LocalSetting.h"
#include "engine/base/BackgroundWriter.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/services/Reachability.h"
#include "sdk/events/ZovEventsSendingFailRetryController.h"
#include "sdk/events/ZovEventSystemLogger.h"

namespace ZovEventSystem {

void ZovEventsSendController::ZovEventsSender::SendEventsData(const std::string& batchedEvents,
                                                              std::function<void(bool)> resultHandler) {
  // Nothing to send counts as success and posts nothing; the handler may be an empty function,
  // hence the test before the call.
  if (batchedEvents.empty()) {
    if (resultHandler) resultHandler(true);
    return;
  }
  PostBody(BodyMaker()(batchedEvents), std::move(resultHandler));
}

// The sender is kept by reference and must outlive the controller. The key is copied into Shared
// before any writer job exists, which is why it is set, and later read, without the lock.
ZovEventsSendController::ZovEventsSendController(const std::string& modelName, ZovEventsSender& sender,
                                                 CommonDataSource commonData)
    : mLocalSavedEventsKey("ZovEventSystem." + modelName + "_Local_Saved_Events_Key_V2"),
      mEventsSender(sender),
      commonData_(std::move(commonData)) {
  shared_->key = mLocalSavedEventsKey;
  mLoadLocalSavedEvents();
}

// Pending callbacks test whether the token has expired, which happens when the members are
// destroyed after this body. That test and the use that follows are not one atomic step, so the
// controller must be destroyed on the main thread.
ZovEventsSendController::~ZovEventsSendController() { *alive_ = false; }

size_t ZovEventsSendController::OpenCount() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->open.size();
}

size_t ZovEventsSendController::InSendingCount() const {
  std::lock_guard lock(shared_->mutex);
  size_t count = 0;
  for (const auto& batch : shared_->inSending) count += batch.records.size();
  return count;
}

void ZovEventsSendController::mLoadLocalSavedEvents() {
  const std::string text = LocalSetting::GetString(mLocalSavedEventsKey, "");
  if (text.empty()) return;
  // With exceptions turned off, unreadable text gives a discarded value, which is not an object
  // and so takes the error path below. A missing or null "events" is just an empty queue, and
  // entries that are not objects are skipped.
  const Json doc = Json::parse(text, nullptr, false);
  const auto events = doc.is_object() ? doc.find("events") : doc.end();
  if (!doc.is_object() || (events != doc.end() && !events->is_array() && !events->is_null())) {
    ZovEventSystemLogger::LogError(
        fmt::format("the saved events under {} do not read back; the queue starts empty", mLocalSavedEventsKey));
    return;
  }
  if (events == doc.end() || events->is_null()) return;
  std::lock_guard lock(shared_->mutex);
  for (const auto& record : *events) {
    if (record.is_object()) shared_->open.push_back(std::make_shared<const Json>(record));
  }
}

std::string ZovEventsSendController::BatchJson(const ZovEventBaseData* common, const std::vector<Record>& records,
                                               const std::string& sendTime) {
  // Without common data the head comes from a default ZovEventBaseData, so the batch keeps its
  // shape.
  Json batch = common ? common->BatchHead(sendTime) : ZovEventBaseData().BatchHead(sendTime);
  Json events = Json::array();
  for (const auto& record : records) events.push_back(*record);
  batch["events"] = std::move(events);
  return batch.dump();
}

// Copies the data so that the writer thread reads a fixed snapshot while the main thread may go on
// changing the original.
std::shared_ptr<const ZovEventBaseData> ZovEventsSendController::Head() const {
  const ZovEventBaseData* common = commonData_ ? commonData_() : nullptr;
  return common ? std::make_shared<const ZovEventBaseData>(*common) : nullptr;
}

void ZovEventsSendController::Shared::WriteCopy() {
  std::vector<Record> pending;
  std::shared_ptr<const ZovEventBaseData> common;
  {
    std::lock_guard lock(mutex);
    // Cleared under the same lock that takes the snapshot: a change made after it sees false and
    // queues another write. Clearing it after the commit would lose a change made in between.
    writeQueued = false;
    for (const auto& batch : inSending) pending.insert(pending.end(), batch.records.begin(), batch.records.end());
    pending.insert(pending.end(), open.begin(), open.end());
    common = head;
  }
  if (pending.empty()) {
    LocalSetting::Remove(key);
  } else {
    LocalSetting::SetString(key, BatchJson(common.get(), pending, ""));
  }
  LocalSetting::Save();
}

void ZovEventsSendController::mSaveCurrentEvents(bool force) {
  {
    std::lock_guard lock(shared_->mutex);
    // Several changes made before the writer runs share one write, since WriteCopy reads the lists
    // only when it starts. The lock is released before Run because WriteCopy takes the same mutex.
    if (shared_->writeQueued && !force) return;
    shared_->writeQueued = true;
  }
  eng::BackgroundWriter::Shared().Run([shared = shared_] { shared->WriteCopy(); });
}

bool ZovEventsSendController::mISCountEnoughAndIntervalReachForSending() const {
  // With a trigger of 3 and the last send at 100 s, three open records are held at 104 s and pass
  // at 105 s. The initial -1e300 lets the first send through.
  return static_cast<int>(OpenCount()) >= EventSendingTriggerCount &&
         eng::Clock::Get().UtcSeconds() - _lastSendTime >= Zov_Events_Min_Send_Interval;
}

void ZovEventsSendController::AddNewRecordJson(Json record) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->open.push_back(std::make_shared<const Json>(std::move(record)));
    // Gives copies written before the first send their common fields; while it is null, each new
    // record tries again. The data source runs under the lock here, so it must not call back into
    // methods that take it, such as OpenCount.
    if (!shared_->head) shared_->head = Head();
  }
  mSaveCurrentEvents();
  // Only a send that leaves counts for the 5 s: one held back by the back-off
  // or the network must not delay the first send once they allow it.
  if (mISCountEnoughAndIntervalReachForSending() && StartSend(false)) _lastSendTime = eng::Clock::Get().UtcSeconds();
}

// Ignores the trigger count and the minimum interval, and leaves _lastSendTime as it was.
void ZovEventsSendController::SendCurrentEvents(bool saveBeforeSending) { StartSend(saveBeforeSending); }

bool ZovEventsSendController::StartSend(bool saveBeforeSending) {
  if (OpenCount() == 0) return false;
  // Every change is already written through; a pause writes it once more.
  if (saveBeforeSending) mSaveCurrentEvents(true);
  // These checks come after the save, so a pause without network still writes the copy, and before
  // the batch is detached, so a refused send leaves the records open.
  if (eng::Reachability::Service().InternetReachability() == eng::NetworkReachability::NotReachable) return false;
  if (!ZovEventsSendingFailRetryController::CanSendEvents()) return false;
  std::vector<Record> records;
  const uint64_t id = ++lastBatchId_;
  {
    std::lock_guard lock(shared_->mutex);
    // Copies pointers, not JSON: one list stays in inSending for the copy on disk and for a
    // failure, the other travels with the send.
    records = shared_->open;
    shared_->inSending.push_back({id, std::move(shared_->open)});
    shared_->open.clear();
  }
  // The common fields are read at the next frame, not now: a send started
  // while the data is being set up (the launch events inside InitZovEvent)
  // still carries what the caller sets right after (ConfigUserId).
  std::weak_ptr<bool> alive = alive_;
  eng::MainThread::Post([alive, id, self = this, records = std::move(records)]() mutable {
    if (alive.expired()) return;
    self->MakeAndPost(id, std::move(records));
  });
  return true;
}

void ZovEventsSendController::MakeAndPost(uint64_t id, std::vector<Record> records) {
  auto head = Head();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->head = head;
  }
  const std::string sendTime = DateTimeNow();
  std::weak_ptr<bool> alive = alive_;
  // The copy (with this batch in flight) is committed first; then the body is
  // made and the post starts back on the main thread.
  eng::BackgroundWriter::Shared().Run([shared = shared_, head, records = std::move(records), sendTime, alive, id,
                                       makeBody = mEventsSender.BodyMaker(), sender = &mEventsSender, self = this] {
    // Writes the queue as it is now, not just the captured records, so later additions are
    // included.
    shared->WriteCopy();
    std::string body = makeBody(BatchJson(head.get(), records, sendTime));
    eng::MainThread::Post([alive, id, sender, self, body = std::move(body)]() mutable {
      // Tested again because the controller may have gone while the writer worked; the records are
      // then still in the saved copy.
      if (alive.expired()) return;
      sender->PostBody(std::move(body), [alive, id, self](bool success) {
        if (alive.expired()) return;
        ZovEventsSendingFailRetryController::EventsSendingComplete(success);
        self->mDidCompleteSendingRecords(id, success);
      });
    });
  });
}

void ZovEventsSendController::mDidCompleteSendingRecords(uint64_t batchId, bool success) {
  {
    std::lock_guard lock(shared_->mutex);
    auto& inSending = shared_->inSending;
    for (auto it = inSending.begin(); it != inSending.end(); ++it) {
      if (it->id != batchId) continue;
      // Failed records go behind newer ones: a failed batch A, B with C already open gives C, A,
      // B. No new send starts here; they wait for the next record or the next request. An unknown
      // id changes nothing.
      if (!success) shared_->open.insert(shared_->open.end(), it->records.begin(), it->records.end());
      inSending.erase(it);
      break;
    }
  }
  mSaveCurrentEvents();
}

}  // namespace ZovEventSystem
