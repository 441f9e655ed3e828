// The two viewer windows: their layout, and what a show does to the rich-text box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/model/Color.h"
#include "platform/model/RichEdit.h"
#include "viewers/Glossary.h"
#include "viewers/Help.h"

using platform::Bounds;
using platform::Color;
using platform::RichEdit;
using platform::TextAttributes;

namespace {

// The body keeps the default attributes: the window font at 13 pixels (10 points).
const TextAttributes kBody{platform::clWindowText, 10, "Tahoma", false};

// The typed suite below reads its form, its box and its expected values from a type like this one.
// Everything in it is static, so the tests need no instance, and both viewer types must offer the
// same member names for the suite to compile.
struct HelpViewer {
  using Form = viewers::TfrmHelp;
  static RichEdit& Rtf(Form& f) { return f.rtfHelp; }
  static constexpr const char* kCaption = "Brevanto - Air & Gas valve sizing calculator - Help";
  static constexpr Color kHeadingColor = platform::clBlue;
  // Reported at 13 + 5 = 18 pixels, kept as 14 points: larger than the body's 10.
  static constexpr int kHeadingPoints = 14;
  // The whole list is compared with the coloured runs, so a missing, extra or misplaced heading
  // fails. The last entry also tells where the caret must end up.
  static std::vector<std::string> Headings() {
    return {"General", "Entering parameter values", "Calculating", "Pressure drop percentage"};
  }
};

struct GlossaryViewer {
  using Form = viewers::TfrmGloss;
  static RichEdit& Rtf(Form& f) { return f.rtfGloss; }
  static constexpr const char* kCaption = "Glossary of terms used";
  static constexpr Color kHeadingColor = platform::clGreen;
  // Colour alone sets these headings apart from the body, which is why the suite finds headings by
  // colour and not by size.
  static constexpr int kHeadingPoints = 10;  // the body's size
  static std::vector<std::string> Headings() {
    return {"SCFM",
            "M3Min",
            "LPM",
            "LPS",
            "CV",
            "KPa",
            "PSI",
            "Pressure drop",
            "Pressure (gauge)",
            "Pressure (absolute)",
            "SG",
            "Deg F",
            "Deg C"};
  }
};

template <typename Viewer>
class ViewerShow : public testing::Test {
 protected:
  // Must stay declared before rtf: members are initialised in declaration order, and rtf is bound
  // to a box inside this form.
  typename Viewer::Form form;
  RichEdit& rtf = Viewer::Rtf(form);

  // The texts of the runs of characters in the heading colour, in order.
  std::vector<std::string> HeadingRuns() const {
    // A run ends at the first character in another colour. With "A\r\nB" where only the letters
    // are coloured, the result is "A" and "B"; if the line break were coloured as well, the two
    // would merge into one run.
    std::vector<std::string> runs;
    const std::string& text = rtf.Text();
    for (size_t i = 0; i < text.size(); ++i) {
      if (!(rtf.AttributesAt(static_cast<int>(i)).color == Viewer::kHeadingColor)) continue;
      // A new run starts where the character before is not in the heading colour. The test for i
      // == 0 comes first so that position -1 is never asked for.
      if (i == 0 || !(rtf.AttributesAt(static_cast<int>(i) - 1).color == Viewer::kHeadingColor)) {
        runs.emplace_back();
      }
      runs.back() += text[i];
    }
    return runs;
  }
};

using ViewerTypes = testing::Types<HelpViewer, GlossaryViewer>;
// Every TYPED_TEST below runs once for each of the two viewers, with TypeParam as the viewer type.
TYPED_TEST_SUITE(ViewerShow, ViewerTypes);

TYPED_TEST(ViewerShow, ShowSetsTheCaptionAndColoursAndSizesOnlyTheHeadings) {
  ASSERT_FALSE(this->form.Visible());
  this->form.Show();
  EXPECT_TRUE(this->form.Visible());
  EXPECT_EQ(this->form.Caption(), TypeParam::kCaption);

  EXPECT_EQ(this->HeadingRuns(), TypeParam::Headings());
  // Formatting the headings must not leak into the box's default attributes, so these are checked
  // after the show.
  EXPECT_EQ(this->rtf.DefHeight(), 13);
  EXPECT_EQ(this->rtf.DefAttributes(), kBody);

  // Copied from the body so that only colour and size may differ; a heading with another font name
  // or style fails too.
  TextAttributes heading = kBody;
  heading.color = TypeParam::kHeadingColor;
  heading.size = TypeParam::kHeadingPoints;
  const std::string& text = this->rtf.Text();
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const TextAttributes& a = this->rtf.AttributesAt(i);
    // Colour decides which set of attributes applies, then the full set is compared. A heading
    // character of the wrong size fails here, and a body character that took the heading size
    // fails in the other branch.
    if (a.color == TypeParam::kHeadingColor) {
      EXPECT_EQ(a, heading) << "heading character " << i;
    } else {
      EXPECT_EQ(a, kBody) << "body character " << i << " '" << text[static_cast<size_t>(i)] << "'";
    }
  }
}

TYPED_TEST(ViewerShow, AfterAShowNothingIsSelectedAndTxtFocusHasTheFocus) {
  // The focus starts in the rich-text box, so finding it in txtFocus afterwards proves that the
  // show moved it.
  this->rtf.SetFocus();
  this->form.Show();

  EXPECT_EQ(this->rtf.SelLength(), 0);
  // The caret stays where the last heading starts.
  const std::string last = "\r\n" + TypeParam::Headings().back() + "\r\n";
  // The line breaks on both sides keep the search from matching the same words inside a body line.
  // They also put the match two characters ahead of the heading, hence the + 2 below.
  const size_t at = this->rtf.Text().rfind(last);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(this->rtf.SelStart(), static_cast<int>(at) + 2);

  EXPECT_TRUE(this->form.txtFocus.Focused());
  EXPECT_EQ(this->form.FocusedControl(), &this->form.txtFocus);
}

TYPED_TEST(ViewerShow, ShowingAVisibleViewerOnlyRaisesIt) {
  this->form.Show();
  // The changed text, caption and focus are markers: a second show that rebuilt the window would
  // overwrite them.
  this->rtf.SetText("edited");
  this->form.SetCaption("other");
  this->rtf.SetFocus();

  this->form.Show();
  EXPECT_TRUE(this->form.Visible());
  EXPECT_EQ(this->rtf.Text(), "edited");
  EXPECT_EQ(this->form.Caption(), "other");
  EXPECT_TRUE(this->rtf.Focused());
}

TYPED_TEST(ViewerShow, ClosingAndShowingAgainRebuildsTheText) {
  this->form.Show();
  // A copy, so it keeps the first text when the box is edited below.
  const std::string built = this->rtf.Text();
  ASSERT_FALSE(built.empty());
  this->rtf.SetText("edited");
  this->rtf.SetFocus();

  // Closing is what makes the next show build again; without it the edited text would stay, as in
  // the test above.
  this->form.Close();
  EXPECT_FALSE(this->form.Visible());
  this->form.Show();
  EXPECT_TRUE(this->form.Visible());
  EXPECT_EQ(this->rtf.Text(), built);
  EXPECT_EQ(this->HeadingRuns(), TypeParam::Headings());
  EXPECT_TRUE(this->form.txtFocus.Focused());
}

// The windows as laid out: outer size, position before centring, children bottom to top.
TEST(ViewerLayout, HelpWindow) {
  // Constructed but not shown, so the caption is still the design's one and not the text that a
  // show sets.
  viewers::TfrmHelp f;
  EXPECT_EQ(f.Name(), "frmHelp");
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.Caption(), "frmHelp");
  EXPECT_EQ(f.bounds, (Bounds{260, 179, 696, 480}));
  EXPECT_EQ(f.outerWidth, 696);
  EXPECT_EQ(f.outerHeight, 480);
  EXPECT_EQ(f.borderStyle, platform::BorderStyle::Sizeable);
  EXPECT_TRUE(f.centerOnDesktop);
  EXPECT_EQ(f.color, platform::clBtnFace);
  EXPECT_EQ(f.font, (platform::Font{"Tahoma", 13, platform::clWindowText, false, false}));
  // Compares addresses, so it checks both the order and that the children are the form's own
  // members.
  EXPECT_EQ(f.Children(), (std::vector<platform::Component*>{&f.txtFocus, &f.rtfHelp}));

  EXPECT_EQ(f.rtfHelp.align, platform::Align::Client);
  EXPECT_EQ(f.rtfHelp.bounds, (Bounds{0, 0, 688, 453}));
  EXPECT_TRUE(f.rtfHelp.readOnly);
  EXPECT_TRUE(f.rtfHelp.scrollBars);
  EXPECT_TRUE(f.rtfHelp.wordWrap);
  EXPECT_EQ(f.rtfHelp.cursor, platform::Cursor::Arrow);
  EXPECT_EQ(f.rtfHelp.tabOrder, 0);

  EXPECT_EQ(f.txtFocus.bounds, (Bounds{512, 64, 25, 24}));
  EXPECT_EQ(f.txtFocus.tabOrder, 1);
  EXPECT_EQ(f.txtFocus.GetText(), "txtFocus");
}

TEST(ViewerLayout, GlossaryWindow) {
  viewers::TfrmGloss f;
  EXPECT_EQ(f.Name(), "frmGloss");
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.Caption(), "Glossary of terms");
  EXPECT_EQ(f.bounds, (Bounds{312, 165, 354, 458}));
  EXPECT_EQ(f.outerWidth, 354);
  EXPECT_EQ(f.outerHeight, 458);
  EXPECT_EQ(f.borderStyle, platform::BorderStyle::Sizeable);
  EXPECT_TRUE(f.centerOnDesktop);
  EXPECT_EQ(f.color, platform::clBtnFace);
  EXPECT_EQ(f.font, (platform::Font{"Tahoma", 13, platform::clWindowText, false, false}));
  EXPECT_EQ(f.Children(),
            (std::vector<platform::Component*>{&f.lblGloss, &f.txtFocus, &f.rtfGloss}));

  EXPECT_EQ(f.lblGloss.align, platform::Align::Top);
  EXPECT_EQ(f.lblGloss.bounds, (Bounds{0, 0, 346, 16}));
  EXPECT_EQ(f.lblGloss.Caption(), " Terms are shown in the order that they appear.");
  EXPECT_EQ(f.lblGloss.font, (platform::Font{"Tahoma", 13, platform::clNavy, false, false}));

  EXPECT_EQ(f.rtfGloss.align, platform::Align::Client);
  // Starts at 16, right under the label of that height, and 16 + 415 = 431 is the height the two
  // fill together.
  EXPECT_EQ(f.rtfGloss.bounds, (Bounds{0, 16, 346, 415}));
  EXPECT_TRUE(f.rtfGloss.readOnly);
  EXPECT_TRUE(f.rtfGloss.scrollBars);
  EXPECT_TRUE(f.rtfGloss.wordWrap);
  EXPECT_EQ(f.rtfGloss.cursor, platform::Cursor::Default);
  EXPECT_EQ(f.rtfGloss.tabOrder, 0);

  EXPECT_EQ(f.txtFocus.bounds, (Bounds{136, 80, 33, 24}));
  EXPECT_EQ(f.txtFocus.tabOrder, 1);
  EXPECT_EQ(f.txtFocus.GetText(), "txtFocus");
}

}  // namespace
