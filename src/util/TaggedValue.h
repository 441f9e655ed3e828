#pragma once
// One element of the typed value lists that JoinValues and AppendValues turn into text: a kind
// and a value of that kind. Each kind yields one piece of text (Text()); kinds that have no
// conversion to 8-bit text (pointers, objects, wide characters and texts, ...) yield "?".
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace util {

enum class ValueKind {
  Integer,             // 32-bit signed
  Boolean,             // "F" / "T"
  Character,           // one 8-bit character
  ExtendedFloat,       // general format, 15 significant digits
  ShortText,           // at most 255 characters
  ZeroTerminatedText,  // the characters before the first zero
  Text,                // any text
  Currency,            // 64-bit fixed point with four decimals
  Variant,             // see Variant below
  Int64,               // 64-bit signed
  Pointer,             // the kinds from here on have no text: "?"
  Object,
  Class,
  WideCharacter,
  ZeroTerminatedWideText,
  Interface,
  WideText,
  Other,
};

// A fixed-point amount counted in ten-thousandths: {12345} is 1.2345.
struct Currency {
  std::int64_t tenThousandths = 0;
};

// A value whose type is decided at run time. The empty state converts to an empty text.
using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// The decimal separator of the extended float, currency and variant pieces; '.' unless set, and
// the program keeps the point in every locale.
char ValueDecimalSeparator();
void SetValueDecimalSeparator(char separator);

class TaggedValue {
 public:
  TaggedValue(std::int32_t value) : kind_(ValueKind::Integer), value_(std::int64_t{value}) {}
  TaggedValue(std::int64_t value) : kind_(ValueKind::Int64), value_(value) {}
  TaggedValue(bool value) : kind_(ValueKind::Boolean), value_(value) {}
  TaggedValue(char value) : kind_(ValueKind::Character), value_(value) {}
  TaggedValue(double value)
      : kind_(ValueKind::ExtendedFloat), value_(static_cast<long double>(value)) {}
  TaggedValue(long double value) : kind_(ValueKind::ExtendedFloat), value_(value) {}
  TaggedValue(std::string value) : kind_(ValueKind::Text), value_(std::move(value)) {}
  // Zero-terminated text; a null pointer is an empty text.
  TaggedValue(const char* value)
      : kind_(ValueKind::ZeroTerminatedText), value_(std::string(value != nullptr ? value : "")) {}
  TaggedValue(Currency value) : kind_(ValueKind::Currency), value_(value) {}
  explicit TaggedValue(Variant value) : kind_(ValueKind::Variant), value_(std::move(value)) {}
  // The zero or empty value of a kind; for the kinds without a text it is the only way to make
  // one, since their value never shows.
  explicit TaggedValue(ValueKind kind);

  // A short text keeps at most its first 255 characters.
  static TaggedValue ShortText(std::string_view text);

  ValueKind Kind() const { return kind_; }
  // The piece of text this value yields.
  std::string Text() const;

 private:
  using Storage = std::variant<std::monostate, std::int64_t, bool, char, long double, std::string,
                               Currency, Variant>;
  ValueKind kind_;
  Storage value_;
};

}  // namespace util
