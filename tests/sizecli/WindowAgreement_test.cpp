// The command line gives the window's texts: each case goes through the window's own model
// (the boxes set as a user leaves them, then Calculate) and through brevanto-size, and the
// result text and every message must be the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sizecli/Cli.h"
#include "window/support/CorvaneFixture.h"

namespace window::test {
namespace {

struct AgreementCase {
  const char* name;
  const char* mode;  // flow, cv, drop
  // The texts as the user leaves them in the window's own units; "" leaves a box empty.
  const char* scfm;
  const char* cv;
  const char* sg;
  const char* psi;
  const char* pdPsi;
  const char* percent;  // typed into the percentage box instead of the drop
  const char* f;
};

void PrintTo(const AgreementCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowAgreementTest : public CorvaneTest,
                            public ::testing::WithParamInterface<AgreementCase> {
 protected:
  // The window's output in the command line's words: the result line, then each dialog as
  // "<caption>: <text>" with its line breaks as line feeds.
  std::string WindowTranscript(const AgreementCase& c) {
    std::string_view mode = c.mode;
    platform::RadioButton& rb = mode == "flow" ? frm.rbFlow : mode == "cv" ? frm.rbCV : frm.rbPd;
    StartUp(rb);
    frm.txtScfm.SetText(c.scfm);
    frm.txtCv.SetText(c.cv);
    frm.txtSg.SetText(c.sg);
    frm.txtPsi.SetText(c.psi);
    if (*c.percent) {
      frm.txtPercent.SetText(c.percent);
    } else {
      frm.txtPdPsi.SetText(c.pdPsi);
    }
    frm.txtF.SetText(c.f);
    dialogs.shown.clear();

    frm.btnCalc.Click();

    std::string out;
    const std::string result = mode == "flow" ? frm.txtScfm.GetText()
                               : mode == "cv" ? frm.txtCv.GetText()
                                              : frm.txtPdPsi.GetText();
    if (!result.empty()) {
      if (mode == "flow") out += "Flow: " + result + " scfm\n";
      if (mode == "cv") {
        out += "CV: " + result + "  Kv: " + kvText_ + "\n";
      }
      if (mode == "drop") out += "Pressure drop: " + result + " psi\n";
    }
    for (const auto& d : dialogs.shown) {
      std::string text;
      for (size_t i = 0; i < d.text.size(); ++i) {
        if (!(d.text[i] == '\r' && i + 1 < d.text.size() && d.text[i + 1] == '\n'))
          text += d.text[i];
      }
      out += (d.kind == platform::DialogKind::Error ? "Error: " : "Warning: ") + text + "\n";
    }
    return out;
  }

  // The window shows no Kv: the command line's is checked on its own (SizerTest).
  std::string kvText_;
};

std::string CliTranscript(const AgreementCase& c, int& status, std::string& kv) {
  std::vector<std::string> owned = {c.mode, "--method", "design"};
  auto add = [&](const char* option, const char* value, const char* unit) {
    if (*value) {
      owned.push_back(option);
      owned.push_back(std::string(value) + unit);
    }
  };
  add("--flow", c.scfm, "");
  add("--cv", c.cv, "");
  add("--sg", c.sg, "");
  add("--inlet", c.psi, "psig");
  add("--drop", c.pdPsi, "");
  add("--drop", c.percent, "%");
  add("--temp", c.f, "F");
  std::vector<std::string_view> args(owned.begin(), owned.end());
  std::istringstream in;
  std::ostringstream out, err;
  status = sizecli::Run(args, in, out, err);
  EXPECT_EQ(err.str(), "");
  const std::string text = out.str();
  kv.clear();
  if (text.rfind("CV: ", 0) == 0) {
    const size_t at = text.find("Kv: ") + 4;
    kv = text.substr(at, text.find('\n') - at);
  }
  return text;
}

TEST_P(WindowAgreementTest, CommandLineShowsTheWindowsResultAndMessages) {
  const AgreementCase& c = GetParam();
  int status = 0;
  const std::string cli = CliTranscript(c, status, kvText_);
  const std::string window = WindowTranscript(c);
  EXPECT_EQ(cli, window);
  EXPECT_FALSE(window.empty());
  // A result, with or without the caution, is success; anything else is a failed case.
  const bool hasResult = window.rfind("Warning", 0) != 0 && window.rfind("Error", 0) != 0;
  EXPECT_EQ(status, hasResult ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowAgreementTest,
    ::testing::Values(
        // name, mode, scfm, cv, sg, psi, pdPsi, percent, f
        // (A text that is no number, which the window answers with its invalid-number warning,
        // is refused by the command line naming the option: Cli_test, Sizer_test.)
        AgreementCase{"CvOfTwentyScfm", "cv", "20", "", "1", "100", "10", "", "70"},
        AgreementCase{"Flow", "flow", "", "1.00", "1.00", "100.00", "10.00", "", "70.00"},
        AgreementCase{"Cv", "cv", "32.61", "", "1.00", "100.00", "10.00", "", "70.00"},
        AgreementCase{"Drop", "drop", "32.61", "1.00", "1.00", "100.00", "", "", "70.00"},
        AgreementCase{"FlowChoked", "flow", "", "1.00", "1.00", "100.00", "60.00", "", "70.00"},
        AgreementCase{"FlowAtFiftyPercent", "flow", "", "1", "1", "100", "57.35", "", "70"},
        AgreementCase{"FlowJustAboveFifty", "flow", "", "1", "1", "100", "57.36", "", "70"},
        AgreementCase{"CvAboveFifty", "cv", "68.92", "", "1", "100", "60", "", "70"},
        AgreementCase{"DropAboveHalfTheInlet", "drop", "80", "1", "1", "100", "", "", "70"},
        AgreementCase{"DropTooHigh", "drop", "100", "1", "1", "100", "", "", "70"},
        AgreementCase{"DropNegative", "drop", "200", "1", "1", "100", "", "", "70"},
        AgreementCase{"LowestTemperature", "flow", "", "1", "1", "100", "10", "", "-400"},
        AgreementCase{"TemperatureTooLow", "flow", "", "1", "1", "100", "10", "", "-400.01"},
        AgreementCase{"TemperatureMissing", "flow", "", "1", "1", "100", "10", "", ""},
        AgreementCase{"SgMissing", "cv", "20", "", "", "100", "10", "", "70"},
        AgreementCase{"SgAndInletMissing", "flow", "", "1", "", "", "10", "", "70"},
        AgreementCase{"FlowMissingInCvMode", "cv", "", "", "1", "100", "10", "", "70"},
        AgreementCase{"CvMissingInFlowMode", "flow", "", "", "1", "100", "10", "", "70"},
        AgreementCase{"DropMissing", "flow", "", "1", "1", "100", "", "", "70"},
        AgreementCase{"InletZero", "cv", "32.61", "", "1", "0", "0.01", "", "70"},
        AgreementCase{"InletBelowVacuum", "cv", "32.61", "", "1", "-20", "10", "", "70"},
        AgreementCase{"DropAboveInlet", "flow", "", "1", "1", "100", "110", "", "-500"},
        AgreementCase{"PercentTyped", "flow", "", "1", "1", "100", "", "8.72", "70"},
        AgreementCase{"PercentTypedChoked", "flow", "", "1", "1", "100", "", "52.31", "70"},
        AgreementCase{"ExponentInFlow", "cv", "2e1", "", "1", "100", "10", "", "70"},
        AgreementCase{"HugeFlowOverflows", "drop", "1e300", "1", "1", "100", "", "", "70"},
        AgreementCase{"FlowBeyondRangeInScfh", "cv", "1e307", "", "1", "100", "10", "", "70"},
        AgreementCase{"FactorExactlyZero", "drop", "68.00", "1.50", "10.00", "85.304", "", "",
                      "40.00"},
        AgreementCase{"HeavyHotGas", "cv", "1234.5", "", "2.5", "250", "75.25", "", "480"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window::test
