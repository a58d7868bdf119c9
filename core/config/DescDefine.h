/*
 * Fixed message constants, the video one in English and the other two in Chinese.
 */
#pragma once
// Player-facing texts.
struct DescDefine {
  static constexpr const char* videoNotAvailable = "The video is not available.\nPlease try again later.";
  static constexpr const char* hotUnpackStart = "开始解包资源";
  static constexpr const char* hotServerFail = "暂时连接不上版本服务器，请稍后重试";
};
