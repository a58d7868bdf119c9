#pragma once
// SIGINT and SIGTERM for the loopback servers' programs: blocked before any
// server thread starts (threads inherit the mask, so none of them swallows the
// signal), then waited for on the main thread.
namespace testsupport {

void BlockStopSignals();
// Returns once SIGINT or SIGTERM arrives; BlockStopSignals must have run first.
void WaitForStopSignal();

}  // namespace testsupport
