/*
 * Writes the help text to a stream by alternating fixed passages with lines generated from the
 * tables of inputs, valve styles and gases. An input's line is made from its table entry and
 * wrapped by OptionLine, while the style and gas rows are formatted with fixed column widths. The
 * order of the calls in Help is the order of the page, so a table must be written right after the
 * heading or option it belongs to. The stream's state is not checked here; a caller that cares
 * about a failed write has to test it afterwards.
 */
#include "sizecli/Help.h"

#include <cstdio>
#include <string>

#include "sizecli/Inputs.h"
#include "standards/Gases.h"
#include "standards/ValveStyles.h"

namespace sizecli {
namespace {

// The fixed passages in Help are indented to this column with typed blanks, so changing the value
// moves the lines of OptionLine alone.
constexpr size_t kIndent = 19;  // where the description of an option starts
constexpr size_t kWidth = 79;

// "      --flow=Q     text", the text wrapped at word boundaries under its first line.
void OptionLine(std::ostream& out, const std::string& option, const std::string& text) {
  std::string line = "      " + option;
  // Pads to the description column, but leaves at least one blank after a long option. "--cv=CV"
  // ends at 13 and is padded to 19, which leaves 60 characters for text; "--valve-size=D" ends at
  // 20 and becomes 21, which leaves 58.
  line.resize(std::max(line.size() + 1, kIndent), ' ');
  size_t start = 0;
  // A line break in the text forces a new line. An empty text prints nothing, not even the option,
  // so an input needs a description or a list of choices to show up.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t room = kWidth - line.size();
    if (end - start > room) {
      // The search includes position start + room, since a blank there still leaves a piece of
      // exactly room characters. A blank before start belongs to text already printed and would
      // move the loop backwards, hence the test cut > start. A word with no blank to cut at goes
      // out whole, past the width.
      const size_t cut = text.rfind(' ', start + room);
      if (cut != std::string::npos && cut > start) end = cut;
    }
    out << line << text.substr(start, end - start) << "\n";
    // Steps over the blank or line break that ended the piece; after the last piece it lands
    // beyond the text and ends the loop.
    start = end + 1;
    line.assign(kIndent, ' ');
  }
}

// Keeps the order of the input table, so moving an entry there moves its line in the help.
void InputLines(std::ostream& out, Section section) {
  for (const Input& i : Inputs()) {
    if (i.section == section)
      OptionLine(out, "--" + std::string(i.name) + "=" + i.metavar, InputHelp(i));
  }
}

void StyleTable(std::ostream& out) {
  for (const standards::ValveStyle& s : standards::ValveStyles()) {
    char line[128];
    // Starts two columns right of the option descriptions, so the rows read as part of the --style
    // text. snprintf cuts a row at 127 characters, and the line end would be lost with the cut.
    std::snprintf(line, sizeof line, "                     %-20s %.2f  %s\n", s.name, s.xt,
                  s.description);
    out << line;
  }
}

// The table holds molar mass in kg/mol and pressure in pascals; the factors 1e3 and 1e5 bring them
// to the g/mol and bar of the heading. Changing a field width in the row format means adjusting
// the heading by hand.
void GasTable(std::ostream& out) {
  out << "  gas               M g/mol   gamma   Tc K   Pc bar  omega\n";
  for (const standards::Gas& g : standards::GasTable()) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-16s %8.3f %7.3f %7.2f %7.2f %6.3f\n", g.name,
                  g.molarMass * 1e3, g.gamma, g.critical.kelvin, g.critical.pascal / 1e5,
                  g.critical.acentric);
    out << line;
  }
}

}  // namespace

void Help(std::ostream& out) {
  // Figures and unit names in the fixed passages are typed in, not read from the code that uses
  // them, so a changed constant or default has to be changed here as well.
  out << "Usage: brevanto-size MODE [OPTION]...\n"
      << "  or:  brevanto-size [MODE] --csv FILE [OPTION]...\n"
      << "Size a gas valve with Brevanto's method, digit for digit as the window shows it,\n"
         "with the IEC 60534-2-1 gas sizing beside it as a cross-check.\n\n"
         "MODE is what to compute: flow (the flow through a valve of known CV), cv (the CV\n"
         "that passes a flow) or drop (the pressure drop of a flow through a CV).\n\n"
         "Case inputs (a number without a unit is in the first unit listed):\n";
  InputLines(out, Section::Case);
  out << "\nIEC 60534-2-1 cross-check:\n";
  // Written by hand because --method has no entry in the input table.
  OptionLine(out, "--method=M", "design, iec or both (default both)");
  InputLines(out, Section::Iec);
  // Continues the description of --style, which works because style is the last Iec entry of the
  // input table; an Iec input added after it would come between the option and its rows.
  StyleTable(out);
  // The column names come from InputList, so a new input appears here by itself, while the batch
  // options around them are fixed text.
  out << "\n"
         "Batches:\n"
         "      --csv=FILE   one case per line of FILE ('-' for standard input); the header\n"
         "                   names the columns: mode, tag and "
      << InputList()
      << ";\n"
         "                   a unit may follow a column name, as in 'flow [lpm]', and '_'\n"
         "                   may stand for '-' (flow_unit); MODE, when given, fills an absent\n"
         "                   mode column\n"
         "      --delimiter=C  the batch file's delimiter: ',', ';' or tab (by default ';'\n"
         "                   when the header has semicolons and no commas, else ','); with\n"
         "                   ';' a number may be written with a decimal comma\n"
         "      --json       one JSON object per case instead of text or CSV\n"
         "      --units=U    each result also in si units (Nm3/h, Kv, kPa) or us units (scfm,\n"
         "                   CV, psi); by default in those the case was written in: the flow\n"
         "                   or drop column's unit, else metric (Nm3/h, Kv, the inlet's\n"
         "                   pressure unit) when the inlet is not in psi (CSV result_as,\n"
         "                   unit_as, iec_result_as; JSON result_as, unit_as)\n";
  InputLines(out, Section::Result);
  out << "      --echo       repeat each case's inputs in its row (CSV columns in_flow, ...;\n"
         "                   JSON object inputs)\n\n"
         "      --help       display this help and exit\n"
         "      --version    output version information and exit\n\n"
         "Reading: blanks around a value do not count, and names (modes, gases, styles, units,\n"
         "columns) are matched without regard to case. A text that is no number, an unknown\n"
         "unit or name, or a value out of its range is refused, naming its option or column.\n\n"
         "Units. A value in the window's unit (scfm, psig, psi, F, or a drop in %) reaches the\n"
         "method exactly as the window reads its box. Other units are converted with exact\n"
         "definitions (1 psi = 6.894757293168 kPa, 1 ft3 = 0.028316846592 m3), not with the\n"
         "window's rounded factors and two-decimal boxes. Gauge and absolute pressures differ\n"
         "by 14.696 psi in every unit. scf, and so scfm, scfh, m3/min, lpm, lps and MMSCFD,\n"
         "are counted at 60 F and 14.696 psia; Nm3/h at 0 C and 1.01325 bar; Sm3/h at 15 C\n"
         "and 1.01325 bar. A mass flow becomes a standard flow through the molar mass, an\n"
         "actual flow (Am3/h, acfm) through Z, the inlet pressure and temperature; the output\n"
         "states the flow taken. Results are given in scfm, CV (and Kv) and psi, and also in\n"
         "the units --units or --flow-unit asks for: a flow result in a mass or actual unit\n"
         "goes through the same molar mass, or Z, inlet pressure and temperature, as a flow\n"
         "given in it, and the output states them. A drop in % becomes psi as the window's\n"
         "percentage box makes it: % of the absolute inlet pressure, to two decimals; the IEC\n"
         "method takes the percentage exactly.\n\n"
         "Gas data: molar mass, critical constants and acentric factor from Poling, Prausnitz\n"
         "and O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A; ratios of\n"
         "specific heats are ideal-gas values near 20 C (NIST Chemistry WebBook); air's molar\n"
         "mass is ISO 2533's; natural gas is a typical lean gas of SG 0.60 with pseudo-critical\n"
         "constants. With --sg the cross-check takes M = 28.96442 G and a ratio of 1.4.\n"
         "A named gas that the Peng-Robinson equation of state finds liquid at the inlet (or\n"
         "at the outlet pressure) is sized by neither method; the message gives its\n"
         "saturation pressure.\n";
  GasTable(out);
  out << "\n"
         "Exit status: 0 when every case has a result, 1 when a case has none, 2 when the\n"
         "command line or the batch file's header is wrong, or the output cannot be written.\n";
}

}  // namespace sizecli
