#pragma once
// How every fuzz target reports a broken property: it prints what went wrong and aborts, so
// libFuzzer keeps the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Fail(const char* property, const std::string& detail) {
  std::fprintf(stderr, "\n*** property violated: %s\n*** %s\n", property, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Check(bool holds, const char* property, const std::string& detail) {
  if (!holds) Fail(property, detail);
}

}  // namespace fuzz
