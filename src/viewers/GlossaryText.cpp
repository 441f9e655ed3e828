// The glossary, line by line at its table index. Body lines begin with two blanks; "^" is an
// empty line. The words are shown exactly as they stand here, trailing blank included.
#include "viewers/Glossary.h"

namespace viewers {

// Filled when the glossary window is shown, not at program start. The highest index in
// kGlossaryText is 250, so the fill leaves entries 251 to 400 alone.
LineTable GlossaryLines;

namespace {

// Local to this file through the unnamed namespace, so it does not clash with the struct of the
// same name behind the help text.
struct IndexedLine {
  int index;
  const char* text;
};

// The index, not the row's place here, decides the display order. No row has index 215, so "SG" at
// 210 is followed directly by its body line at 220, without a gap.
constexpr IndexedLine kGlossaryText[] = {
    {0, "SCFM"},
    {5, "  Standard cubic feet per minute of flow"},
    {10, "^"},
    {15, "M3Min"},
    {20, "  Cubic metres per minute of flow"},
    {25, "^"},
    {30, "LPM"},
    {35, "  Litres per minute of flow"},
    {40, "^"},
    {45, "LPS"},
    {50, "  Litres per second of flow"},
    {55, "^"},
    {60, "CV"},
    {65, "  A flow coefficient which is relative"},
    {70, "  to the valves performance in passing"},
    {75, "  a fluid under a pre-determined set of"},
    {80, "  conditions. The higher the CV the"},
    {85, "  higher the flow rate of the valve."},
    {90, "  A valve manufacturer will specify a"},
    {95, "  CV rating for each of their valves."},
    {100, "^"},
    {105, "KPa"},
    {110, "  Kilopascals of pressure"},
    {115, "^"},
    {120, "PSI"},
    {125, "  Pounds per square inch of pressure"},
    {130, "^"},
    {135, "Pressure drop"},
    {140, "  The difference in pressure between"},
    {145, "  the inlet and the outlet of a valve"},
    {150, "^"},
    {155, "Pressure (gauge)"},
    {160, "  The static pressure as measured and "},
    {165, "  displayed on a standard pressure gauge"},
    {170, "^"},
    {175, "Pressure (absolute)"},
    {180, "  The static pressure as per gauge plus"},
    {185, "  one atmosphere. i.e. Pressure from"},
    {190, "  absolute zero. On a standard pressure."},
    {195, "  gauge, absolute zero would represent"},
    {200, "  a full vacuum"},
    {205, "^"},
    {210, "SG"},
    {220, "  Specific gravity - a unit of density"},
    {225, "^"},
    {230, "Deg F"},
    {235, "  Degrees farenheit"},
    {240, "^"},
    {245, "Deg C"},
    {250, "  Degrees celcius or centigrade"},
};

}  // namespace

// Does not clear the table first; running it again stores the same text at the same indices.
void FillGlossaryLines() {
  for (const IndexedLine& line : kGlossaryText) {
    // The subscript is not range-checked, so each index must stay within 0 to 400.
    GlossaryLines[static_cast<size_t>(line.index)] = line.text;
  }
}

}  // namespace viewers
