// The help text, line by line at its table index. Body lines begin with two blanks; "^" is an
// empty line. The words are shown exactly as they stand here.
#include "viewers/Help.h"

namespace viewers {

// Filled by FillHelpLines when the help window is shown; the strings stay in place between shows.
// The highest index in kHelpText is 285, so the fill leaves entries 286 to 400 alone, and while
// they are empty they add no line to the display.
LineTable HelpLines;

namespace {

// Pairs a table index with its text. The unnamed namespace keeps it apart from the glossary's
// struct of the same name, so either can change without touching the other.
struct IndexedLine {
  // Must lie within 0 to 400, the bounds of LineTable. Steps of five leave room for insertions: a
  // new row at 7 would show between the lines at 5 and 10 without renumbering.
  int index;
  // Must not be null, because assigning it to a std::string reads up to the terminating zero. The
  // table entry holds its own copy of the characters.
  const char* text;
};

// Where a row has two literals, the language joins them into one entry and adds nothing between
// them, so the blank before the first closing quote has to stay: "as these are " and "probably"
// need it to remain two words. Display order comes from the index, not from the row's place here.
// Index 215 has no row, so the spacer at 210 is followed directly by the heading at 220.
constexpr IndexedLine kHelpText[] = {
    {0, "General"},
    {5,
     "  This calculator is designed to assist in the sizing of valves used with air and gasses."},
    {10, "  By entering the known parameters it will calculate the remaining parameter which"},
    {15, "  can be either of Flow, CV, or Pressure drop."},
    {20, "^"},
    {25, "  An explanation of  terms used is available in a Glossary which can be viewed from"},
    {30, "  the Help menu. Please note however that this calculator is intended for use by"},
    {35, "  persons who are experienced in their particular industry and will understand the"},
    {40,
     "  general use of this tool as a result, as well as being able to use the results that it"},
    {45, "  provides in a meaningful way."},
    {50, "^"},
    {55,
     "  When first run, the Specific gravity parameter defaults to 1.00, which is for Air, and"},
    {60,
     "  the temperature defaults to 70 degrees Fahrenheit (21.11 degrees Celsius) as these are "
     "probably"},
    {65, "  the basis on which most calculations are likely to be made."},
    {70, "^"},
    {75,
     "  The Clear button empties most parameters but restores the default values for Specific "
     "gravity"},
    {80, "  and Temperature."},
    {85, "^"},
    {90,
     "  The calculator retains its last used settings and parameter values every time it is run"},
    {95,
     "  for each user which logs on to the system. This is convenient as each user can work from"},
    {100, "  their last calculation parameters if needed, some of which they may use as defaults."},
    {105, "^"},
    {110, "Entering parameter values"},
    {115,
     "  A parameter frame is the sunken box which surrounds a group of parameter value entry "
     "boxes."},
    {120, "  E.G. the \"Temperature\" frame consists of the \"Deg C\" and \"Deg F\" entry boxes."},
    {125,
     "  Each parameter frame requires only one value to be entered into it. Some of the Parameters "
     "can"},
    {130,
     "  be entered in by using more than one type of unit. The Inlet pressure for example can be "
     "entered"},
    {135, "  as either KPa (kilopascals) or PSI (pounds per square inch)."},
    {140,
     "  By entering one unit type, an automatic conversion is performed for the other unit type(s) "
     "in"},
    {145,
     "  the frame. The value that has been entered by the user is displayed as black text while "
     "the"},
    {150, "  converted units display as green text."},
    {155, "^"},
    {160, "Calculating"},
    {165,
     "  Select the type of calculation that needs to be performed. The frame that will display the "
     "result"},
    {170,
     "  will have all of its value entry boxes shown in grey. The user will not be able to enter "
     "any"},
    {175,
     "  values directly into this frame. Once all of the other boxes contain values then click on "
     "the"},
    {180,
     "  calculate button. If any entry parameters have been missed then the user will be prompted "
     "to enter"},
    {185, "  them."},
    {190,
     "  It is sometimes possible that the combination of the values entered cannot produce a "
     "sensible"},
    {195,
     "  result. In this case the user is advised as such by a dialog box, which will also attempt "
     "to"},
    {200, "  explain the reason why this is so."},
    {205, "  The results are displayed as blue text"},
    {210, "^"},
    {220, "Pressure drop percentage"},
    {225,
     "  The percentage of pressure drop can either be entered directly as a parameter or it will "
     "be"},
    {230,
     "  displayed as a conversion would normally be, after entering an actual pressure drop "
     "value."},
    {235,
     "  NOTE: The percentage of pressure drop is expressed as a percentage of absolute Inlet "
     "pressure."},
    {240,
     "  The Inlet pressure on the other hand is expressed as gauge pressure. Absolute pressure is"},
    {245, "  gauge pressure plus one atmosphere."},
    {250,
     "  When the pressure drop reaches 50% or more of the absolute inlet pressure then a choked "
     "flow"},
    {255,
     "  condition can exist due to the velocity of the air. Under normal conditions, the rate of "
     "flow"},
    {260,
     "  is proportional to the pressure drop variation. Under choked flow conditions the flow "
     "becomes"},
    {265,
     "  proportional to the inlet pressure variation. Thus at pressure drops at 50% or greater "
     "the"},
    {270,
     "  calculated result takes this into account and as a warning, the percentage is displayed in "
     "red."},
    {275,
     "  Generally, the only time that a pressure drop would be expected to reach very high levels "
     "is"},
    {280,
     "  when the valve is venting to atmosphere or perhaps initially for a period of time when "
     "used to"},
    {285, "  fill a sizeable vessel."},
};

}  // namespace

// ShowLineTable calls this through a plain function pointer, so it takes no arguments and writes
// to the global table. It does not clear the table first: text stored elsewhere at an unused index
// such as 215 would survive the fill and be shown.
void FillHelpLines() {
  // If two rows shared an index, the later one would replace the earlier. The cast only matches
  // the array's unsigned subscript and checks nothing.
  for (const IndexedLine& line : kHelpText) HelpLines[static_cast<size_t>(line.index)] = line.text;
}

}  // namespace viewers
