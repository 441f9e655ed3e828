#include "util/IsrStr30.h"

namespace util {

std::string GetDelimitedField(std::string_view text, std::string_view delimiter,
                              std::int32_t field) {
  if (text.empty() || delimiter.empty() || field < 1) return {};
  size_t start = 0;  // where the current field begins
  for (std::int32_t number = 1;; ++number) {
    size_t end = text.find(delimiter, start);
    if (number == field) {
      return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
    }
    if (end == std::string_view::npos) return {};  // fewer fields than asked for
    start = end + delimiter.size();
  }
}

}  // namespace util
