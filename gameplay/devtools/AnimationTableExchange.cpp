/*
 * Turns a frame table with text keys into a PFrameData table and writes it to the output folder
 * under FrameTable::FileName. Exchange reads and checks everything before it writes, so a failure
 * in an earlier step leaves the folder untouched.
 */
#include "gameplay/devtools/AnimationTableExchange.h"

#include <filesystem>

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "gameplay/picture/FrameTable.h"
#include "gameplay/picture/SerializeUtil.h"

namespace AnimationTableExchange {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameMgr");
  return log;
}

}  // namespace

bool Exchange(const std::string& sourcePath, const std::string& outDir, std::string* error) {
  // Logs the reason, hands it to error if one was given, and returns false for the caller to pass
  // on. The log line must come before the move, which gives the text away.
  auto fail = [error](std::string why) {
    Log()->error("{}", why);
    if (error) *error = std::move(why);
    return false;
  };
  std::string bytes, why;
  if (!eng::ReadBoundedFile(sourcePath, eng::FileCaps::kBundle, bytes, &why)) {
    return fail("cannot read " + sourcePath + ": " + why);
  }
  std::error_code ec;
  // The folder must already exist, as none is created here.
  if (!std::filesystem::is_directory(outDir, ec)) return fail("no output folder " + outDir);
  ProtobufData::pb::PTextFrameData source;
  if (!SerializeUtil::ReadData(std::vector<uint8_t>(bytes.begin(), bytes.end()), source, &why)) {
    return fail(sourcePath + " is no frame table: " + why);
  }
  Log()->info("{}           11111111", source.framedic_size());
  const ProtobufData::pb::PFrameData table = FrameTable::FromTextKeys(source);
  const std::string out = (std::filesystem::path(outDir) / FrameTable::FileName).string();
  if (!SerializeUtil::WriteData(out, table, &why)) return fail(why);
  Log()->info("{}写入动作数据完成", table.framedic_size());
  return true;
}

}  // namespace AnimationTableExchange
