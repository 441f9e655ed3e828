#pragma once
// The text a computed value is shown as, written without the general-purpose number texts:
// the same digits as engine::ResultText (15 significant digits, then Decimals = 2 places,
// halves away from zero), for the results a batch writes on every row. Values outside the
// ordinary range (not above 0.001 or not below 1e15) go through engine::ResultText itself;
// a test holds the two together over millions of values.
#include <string>

namespace sizecli {

// Appends the text of value with two decimals; needs engine::State.Decimals == 2 and the
// point as decimal separator (PrepareEngine).
void AppendResultText(std::string& out, double value);

}  // namespace sizecli
