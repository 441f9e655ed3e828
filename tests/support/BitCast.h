#pragma once

// std::bit_cast for the tests: the C++ library of the WebAssembly build has none.

#include <cstring>
#include <type_traits>

namespace testing_support {

template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace testing_support
