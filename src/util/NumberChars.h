#pragma once

// Number texts of floating-point values, exact on every toolchain we build with.
//
// GCC's library has the floating-point std::to_chars and std::from_chars; some C++ libraries
// (the one of the WebAssembly toolchain among them) have only the integer ones. ToChars and
// ToCharsShortest write with our own writers of util/DoubleText.h where those can (every
// shortest text, and the fixed and scientific texts of up to 19 significant digits), and with
// the standard calls otherwise where the library has them, else with the Portable ones: the C
// library's printf, which writes the exact decimal value rounded to the precision asked (a tie to
// the even digit). FromChars is the standard call, else fast_float, which reads a text of any
// length to the nearest double. All of them give the same characters and the same results as
// the standard calls; the tests compare them value by value.
//
// The shortest round-trip form (std::to_chars(first, last, value)) is ToCharsShortest; its
// portable version finds the fewest significant digits that read back to the same double.

#include <charconv>
#include <system_error>

namespace util {

// Like std::to_chars(first, last, value, format, precision): the decimal point is always '.'.
// chars_format::hex is not offered (errc::invalid_argument).
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision);
std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision);

// Like std::to_chars(first, last, value): the fewest significant digits that read back as the
// same double (of two such texts, the nearer one), fixed or scientific whichever is shorter (a
// tie to fixed); a whole number in fixed form is written with all of its exact digits.
std::to_chars_result ToCharsShortest(char* first, char* last, double value);

// Like std::from_chars(first, last, value) with chars_format::general: no leading '+', no
// blanks; errc::result_out_of_range (value untouched) when the text's value overflows a double or
// is not zero but rounds to zero.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The library-independent versions behind ToChars and FromChars, always built so that the
// tests can hold them against the standard calls.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision);
std::to_chars_result ToChars(char* first, char* last, long double value, std::chars_format format,
                             int precision);
std::to_chars_result ToCharsShortest(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

// True when the library has the floating-point std::to_chars and std::from_chars (the route for
// what our writers leave, and FromChars).
constexpr bool kStandardFloatChars =
#if defined(__cpp_lib_to_chars)
    true;
#else
    false;
#endif

}  // namespace util
