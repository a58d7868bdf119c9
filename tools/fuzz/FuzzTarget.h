#pragma once
// The entry every fuzz target defines, as libFuzzer calls it. Without libFuzzer
// the plain driver (ReplayDriver.cpp) calls it for each corpus file and, when
// asked, for mutations of them.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A finding the sanitizers would not see on their own (a broken promise of the
// decoder): print it and abort so the driver keeps the input.
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) ::FuzzCheckFailed(#condition, __FILE__, __LINE__);               \
  } while (0)

[[noreturn]] void FuzzCheckFailed(const char* what, const char* file, int line);
