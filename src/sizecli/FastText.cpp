#include "sizecli/FastText.h"

#include <charconv>
#include <cstring>

#include "engine/SizingMethod.h"

namespace sizecli {
namespace {

constexpr int kWritten = 18;  // significant digits a value is first written with
constexpr int kGeneral = 15;  // significant digits of the general form
constexpr int kDecimals = 2;

// Adds one to the digits d[0..n) as a decimal integer; true when it carries out of d[0].
bool RoundUp(char* d, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (d[i] != '9') {
      ++d[i];
      return false;
    }
    d[i] = '0';
  }
  return true;
}

}  // namespace

void AppendResultText(std::string& out, double value) {
  if (!(value >= 1e-3 && value < 1e15)) {
    out += engine::ResultText(value);
    return;
  }
  // 1. To 18 significant digits, to the nearest: d.ddddddddddddddddde+XX.
  char buf[48];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kWritten - 1);
  char digits[kWritten + 1];
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, kWritten - 1);
  // The exponent: "e+XX" or "e-XX" ends the text (two digits: 1e-3 <= value < 1e15).
  const char* e = res.ptr - 4;
  int exp10 = (e[2] - '0') * 10 + (e[3] - '0');
  if (e[1] == '-') exp10 = -exp10;

  // 2. Cut at 15 significant digits; a cut-off 5 or more rounds up. Digit i weighs
  // 10^(exp10 - i).
  int n = kGeneral;
  if (digits[kGeneral] >= '5' && RoundUp(digits, kGeneral)) {
    digits[0] = '1';  // 9.99...9 became 10.00...0
    ++exp10;
  }

  // 3. Cut at two decimals: digit i survives while exp10 - i >= -2.
  const int keep = exp10 + kDecimals + 1;  // digits before the cut
  if (keep < n) {
    const bool up = keep >= 0 && digits[keep] >= '5';
    if (keep <= 0) {
      // Every kept digit is zero: 0.00, or 0.01 when the first cut-off digit rounds up.
      out += up ? "0.01" : "0.00";
      return;
    }
    n = keep;
    if (up && RoundUp(digits, n)) {
      // 99.995 became 100.00: one more integer digit.
      std::memmove(digits + 1, digits, static_cast<size_t>(n));
      digits[0] = '1';
      ++exp10;
      ++n;
    }
  }
  // 4. Integer digits, the point, two decimals; digits beyond n are zeros.
  auto digit = [&](int i) { return i >= 0 && i < n ? digits[i] : '0'; };
  if (exp10 < 0) {
    out += '0';
  } else {
    for (int i = 0; i <= exp10; ++i) out += digit(i);
  }
  out += '.';
  out += digit(exp10 + 1);
  out += digit(exp10 + 2);
}

}  // namespace sizecli
