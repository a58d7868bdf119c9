/*
 * Keeps the current input sink in one file-local pointer, null until set.
 */
#include "engine/input/InputEvents.h"

namespace eng {
namespace {
InputEventSink* inputSink = nullptr;
}  // namespace

void SetInputEventSink(InputEventSink* sink) { inputSink = sink; }
InputEventSink* GetInputEventSink() { return inputSink; }

}  // namespace eng
