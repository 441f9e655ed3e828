#pragma once
// Unit arithmetic and the reading and writing of numbers.
#include <optional>
#include <string>

namespace engine {

// The decimal separator for reading and writing numbers; '.' unless set. The program keeps the
// point in every locale (the locale's separator key types it), so texts, defaults and the store
// read the same everywhere.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

double FahrenheitToCelsius(double f);  // ((f - 32) / 9) * 5
double CelsiusToFahrenheit(double c);  // ((c / 5) * 9) + 32
double PsiToKpa(double psi);           // psi * 6.89
double KpaToPsi(double kpa);           // kpa / 6.89

// Percentage of the absolute inlet pressure, from the boxes' texts (the rules on values are
// PercentOfInlet and DropOfPercent); 0 stands for "no value" and nothing fails.
double DropPercentOfInlet(const std::string& inletPsiText, double dropPsi);
double DropPercentOfInletText(const std::string& inletPsiText, const std::string& dropPsiText);
double DropFromPercent(const std::string& inletPsiText, const std::string& percentText);

// Fixed form with State.Decimals decimals of the decimal value the text denotes; '' gives ''.
// Throws platform::AppError("'<text>' is not a valid floating point value").
std::string FormatDecimalsText(const std::string& text);
// How computed values are written, the one rule for every result text: NumberToText's 15
// significant digits, then FormatDecimalsText's Decimals places (so 1.005 shows as 1.01). Fails
// as FormatDecimalsText does, on a non-finite value or one within half a unit of the 15th digit
// of the largest double.
std::string FormatRounded(double value);  // with State.Decimals places
// The same text with `decimals` places, appended to out. Values from 0.001 up to 10^15 are cut
// from their digits directly (about three times faster than the two texts); the rest take the
// route through both texts. The fuzz target of the number texts holds the two routes together.
void AppendRounded(std::string& out, double value, int decimals);
// Fixed form with State.Decimals decimals of the exact value of the double.
std::string FormatDecimals(double value);
// Throws platform::AppError("'<text>' is not a valid floating point value").
double TextToNumber(const std::string& text);
// The value TextToNumber gives, or nothing where it fails: for callers that expect texts that do
// not convert and take a neutral value for them.
std::optional<double> TryTextToNumber(const std::string& text);
// General form, at most 15 significant digits.
std::string NumberToText(double value);

}  // namespace engine
