#pragma once
// Start-up of the core layer: its command-line options, the environment from
// the runtime configuration, and the per-frame hosts it needs.
#include <string>

namespace eng {
struct RuntimeConfig;
}

// --cdn URL: the content CDN base.
void DefineCoreOptions();
// Checks the options and sets Env's folders and CDN base; false with a message.
bool ApplyCoreOptions(const eng::RuntimeConfig& config, std::string& error);
// The CDN base rule: a full http:// address whose path ends "/resources/Pixolet/".
bool IsValidCdnBase(const std::string& url);
// Creates the hosts that drain the main-thread queues every frame.
void StartCoreServices();
