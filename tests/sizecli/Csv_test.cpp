// The CSV reader.
#include "sizecli/Csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sizecli {
namespace {

// Lets GoogleTest print a failing parameter by its name. It must stay in the namespace of the case
// type, where argument-dependent lookup searches.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---------------------------------------------------------------------------------------------
// The CSV reader: cells joined by '|', records by '/'; an error in place of a bad record.

struct CsvCase {
  const char* name;
  // A std::string, since some inputs are built at run time from repeated characters.
  std::string input;
  const char* records;
};

class CsvTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvTest, ReadsRecords) {
  std::istringstream in(GetParam().input);
  // The limit of 64 bytes is small so that the rows of 70 characters below exceed it.
  CsvReader csv(in, 64);
  std::string got;
  // Next also returns true for a bad record, so the loop goes on and shows whether the reader
  // recovers on the following line.
  while (csv.Next()) {
    if (!got.empty()) got += '/';
    got += std::to_string(csv.Line()) + ":";
    if (!csv.Error().empty()) {
      got += "!" + csv.Error();
      continue;
    }
    // The bar goes before each cell but the first, so ",,", three empty cells, gives "1:||".
    for (size_t i = 0; i < csv.CellCount(); ++i) got += (i ? "|" : "") + csv.Cell(i);
  }
  EXPECT_EQ(got, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CsvTest,
    ::testing::Values(
        CsvCase{"Plain", "a,b\n1,2\n", "1:a|b/2:1|2"},
        CsvCase{"NoFinalLineEnd", "a,b\n1,2", "1:a|b/2:1|2"},
        CsvCase{"Crlf", "a,b\r\n1,2\r\n", "1:a|b/2:1|2"},
        CsvCase{"ByteOrderMark",
                "\xEF\xBB\xBF"
                "a,b\n",
                "1:a|b"},
        CsvCase{"EmptyLinesSkipped", "a\n\n  \r\n\nb\n", "1:a/5:b"},
        CsvCase{"EmptyCells", ",,\n", "1:||"},
        CsvCase{"QuotedCells", "\"x, y\",\"say \"\"hi\"\"\",\"\"\n", "1:x, y|say \"hi\"|"},
        // One line, one record: a line break ends a quoted cell left open.
        CsvCase{"LineBreakInQuotes", "\"a\nb\",c\nd\n",
                "1:!column 1: a quoted cell is not closed before the end of the line/"
                "2:!column 1: a quote inside an unquoted cell/3:d"},
        CsvCase{"UnclosedQuoteBeforeGoodRows", "cv,\"20,,1,100\ncv,20\r\nflow,1\rdrop,2\n",
                "1:!column 2: a quoted cell is not closed before the end of the line/2:cv|20/"
                "3:flow|1/4:drop|2"},
        CsvCase{"LoneCarriageReturns", "a\rb\r\rc", "1:a/2:b/4:c"},
        CsvCase{"QuoteInsidePlainCell", "ab\"c,d\ne\n",
                "1:!column 1: a quote inside an unquoted cell/2:e"},
        CsvCase{"TextAfterQuote", "\"a\"b,c\nd\n",
                "1:!column 1: text after the closing quote of a cell/2:d"},
        CsvCase{"UnclosedQuote", "a\n\"b,c\n",
                "1:a/2:!column 1: a quoted cell is not closed before the end of the line"},
        CsvCase{"RowTooLong", std::string(70, 'x') + "\nok\n",
                "1:!column 1: the row is longer than 64 bytes/2:ok"},
        CsvCase{"RowTooLongEndingInALoneCr", std::string(70, 'x') + "\rok\rnext\n",
                "1:!column 1: the row is longer than 64 bytes/2:ok/3:next"},
        CsvCase{"RowTooLongWithAnOpenQuote", "\"" + std::string(70, 'x') + "\r\nok\n",
                "1:!column 1: the row is longer than 64 bytes/2:ok"},
        CsvCase{"LongLineOfBlanksHoldsNoRecord", std::string(100, ' ') + "\nok\n", "2:ok"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sizecli
