// A promise of the code under fuzzing, checked on every input.
#pragma once

#include <cstdio>
#include <cstdlib>

// Prints the failed condition and aborts, which libFuzzer records as a crash along with the input;
// unlike assert, it still runs under NDEBUG. The do/while (0) makes it one statement, so it can be
// the body of an unbraced for.
#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)
