// Records read back from the player's store: typed preferences (int and string
// arrays, objects), the per-picture save record with its finished-cell list,
// and the protocol-buffers picture and frame records. A stored text that is not
// what its key should hold gives the default; nothing throws.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "engine/store/KeyValueStore.h"
#include "gameplay/data/GameAssetsSaveData.h"
#include "gameplay/picture/PictureRecords.pb.h"
#include "gameplay/picture/SerializeUtil.h"
#include "tools/fuzz/FuzzTarget.h"

namespace {

using Kind = eng::KeyValueStore::Kind;

template <class Message>
void ReadRecord(const std::vector<uint8_t>& bytes) {
  Message record;
  if (!SerializeUtil::ReadData(bytes, record)) return;
  const std::string wire = record.SerializeAsString();
  Message again;
  FUZZ_CHECK(again.ParseFromString(wire));
  FUZZ_CHECK(again.SerializeAsString() == wire);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto& store = eng::KeyValueStore::Get();  // never opened: values stay in memory

  store.SetText("KEY_UNLOCKIDSTweezer", Kind::IntArray, text);
  store.SetText("AllOrder", Kind::StringArray, text);
  store.SetText("GameRecord_fuzz", Kind::Object, text);
  const std::vector<int> fallback{7};
  const auto ids = eng::Preferences::GetIntArray("KEY_UNLOCKIDSTweezer", fallback);
  FUZZ_CHECK(!ids.empty() || text.find('[') != std::string::npos);
  eng::Preferences::GetStringArray("AllOrder");
  eng::Preferences::GetBool("AllOrder", true);
  FUZZ_CHECK(eng::Preferences::GetString("GameRecord_fuzz", "d") == "d");  // an object is no string

  GameAssetsSaveData record;
  record.TotalCount = -5;
  if (eng::Preferences::GetObject("GameRecord_fuzz", record)) {
    record.HasFinished = GameAssetsSaveData::FinishedStr2List(record.HasFinishedStr);
    FUZZ_CHECK(GameAssetsSaveData::FinishedStr2List(GameAssetsSaveData::FinishedList2Str(record.HasFinished)) ==
               record.HasFinished);
  } else {
    FUZZ_CHECK(record.TotalCount == -5);  // untouched when the text is no record
  }
  GameAssetsSaveData::FinishedStr2List(text);

  const std::vector<uint8_t> bytes(data, data + size);
  ReadRecord<ProtobufData::pb::PFrameData>(bytes);
  ReadRecord<ProtobufData::pb::PPicture>(bytes);
  ReadRecord<ProtobufData::pb::PJsonData>(bytes);
  return 0;
}
