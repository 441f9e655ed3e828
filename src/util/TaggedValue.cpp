/*
 * Holds one value together with its kind and turns it into text. The constructors store the
 * variant alternative that belongs to the kind, and Text() picks its branch by the kind and reads
 * that same alternative, so the two switches must stay in step. Floating-point, currency and
 * variant values go through the helpers at the top. Those helpers share one decimal separator for
 * the whole program, read when the text is made, so a change also shows in values built earlier.
 */
#include "util/TaggedValue.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "util/NumberChars.h"

namespace util {

namespace {

char decimalSeparator = '.';

// Not-a-number and infinity leave first because the rest expects digits. The other values are
// written with 15 significant digits, split at the 'e', and joined again once the exponent is
// rewritten.
template <typename Float>
std::string FloatText(Float value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) value = 0;  // no "-0"
  // Ample for 15 significant digits: even with a sign, a point and a four-digit exponent the text
  // has 23 characters, so the result's error code is not looked at.
  char buffer[64];
  auto result =
      util::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string digits(buffer, result.ptr);

  // "1.5e-07" is written "1.5E-7" and "1e+20" "1E20": a capital E, a sign only when negative, no
  // leading zeros in the exponent.
  std::string exponent;
  if (auto e = digits.find('e'); e != std::string::npos) {
    std::string power = digits.substr(e + 1);
    digits.erase(e);
    bool negative = !power.empty() && power[0] == '-';
    if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.erase(0, 1);
    // An exponent of zeros only makes the search return npos, which erases everything; the next
    // line then puts one '0' back.
    power.erase(0, power.find_first_not_of('0'));
    if (power.empty()) power.push_back('0');
    // Built by appending: GCC 12 at -O3 reports a false -Wrestrict overlap in
    // std::string's replace() for `power = "0"` and `"-" + std::string`.
    exponent.push_back('E');
    if (negative) exponent.push_back('-');
    exponent += power;
  }
  if (auto point = digits.find('.'); point != std::string::npos) digits[point] = decimalSeparator;
  return digits + exponent;
}

std::string CurrencyText(Currency value) {
  // The magnitude as unsigned, so that the most negative amount has one too.
  bool negative = value.tenThousandths < 0;
  // Subtracting from zero in unsigned arithmetic wraps as wanted for the lowest int64, whose
  // signed negation would overflow.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.tenThousandths)
                                     : static_cast<std::uint64_t>(value.tenThousandths);
  std::string text(negative ? "-" : "");
  text += std::to_string(magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    std::string decimals = std::to_string(fraction);
    // The zeros in front must go in before those at the end are cut: an amount of 10050 has the
    // fraction 50, padded to "0050" and cut to "005", giving "1.005".
    decimals.insert(0, 4 - decimals.size(), '0');
    decimals.erase(decimals.find_last_not_of('0') + 1);
    text += decimalSeparator + decimals;
  }
  return text;
}

// Booleans read "True" and "False" here, unlike the "T" and "F" of the Boolean kind. The last
// branch takes what remains, the string; an alternative added to Variant would land there too.
std::string VariantText(const Variant& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return FloatText(v);
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

char ValueDecimalSeparator() {
  return decimalSeparator;
}
void SetValueDecimalSeparator(char separator) {
  decimalSeparator = separator;
}

TaggedValue::TaggedValue(ValueKind kind) : kind_(kind) {
  switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Int64:
      // Both integer kinds share the 64-bit alternative, which is the one Text() asks for;
      // std::get throws when another is held.
      value_ = std::int64_t{0};
      break;
    case ValueKind::Boolean:
      value_ = false;
      break;
    case ValueKind::Character:
      // Yields a text of one zero character, not an empty text.
      value_ = '\0';
      break;
    case ValueKind::ExtendedFloat:
      value_ = 0.0L;
      break;
    case ValueKind::ShortText:
    case ValueKind::ZeroTerminatedText:
    case ValueKind::Text:
      value_ = std::string();
      break;
    case ValueKind::Currency:
      value_ = Currency{};
      break;
    case ValueKind::Variant:
      value_ = Variant{};
      break;
    default:
      break;  // no value: the piece is "?"
  }
}

// Goes through the kind constructor, because building from a string would set the kind to Text.
// The limit counts bytes, so it can cut a multi-byte character.
TaggedValue TaggedValue::ShortText(std::string_view text) {
  TaggedValue value(ValueKind::ShortText);
  value.value_ = std::string(text.substr(0, 255));
  return value;
}

std::string TaggedValue::Text() const {
  switch (kind_) {
    case ValueKind::Integer:
    case ValueKind::Int64:
      return std::to_string(std::get<std::int64_t>(value_));
    case ValueKind::Boolean:
      return std::get<bool>(value_) ? "T" : "F";
    case ValueKind::Character:
      return std::string(1, std::get<char>(value_));
    case ValueKind::ExtendedFloat:
      return FloatText(std::get<long double>(value_));
    case ValueKind::ShortText:
    case ValueKind::ZeroTerminatedText:
    case ValueKind::Text:
      return std::get<std::string>(value_);
    case ValueKind::Currency:
      return CurrencyText(std::get<Currency>(value_));
    case ValueKind::Variant:
      return VariantText(std::get<Variant>(value_));
    default:
      return "?";
  }
}

}  // namespace util
