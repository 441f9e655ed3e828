// Batches: one output row per input row, CSV and JSON.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sizecli/Cli.h"
#include "sizecli/Csv.h"
#include "sizecli/support/RunCli.h"

namespace sizecli {
namespace {

using test::Ran;
using test::RunCli;

// Each line of a design-only CSV output without its last two cells, the result in the units
// asked for (result_as, unit_as): what the window's method gives.
std::string WithoutResultAs(const std::string& csv) {
  std::string kept;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    for (int cell = 0; cell < 2; ++cell) line.erase(line.rfind(','));
    kept += line + "\n";
  }
  return kept;
}

// ---------------------------------------------------------------------------------------------
// Ten cases, one with an unknown unit: the bad row gets its message, the rest their results,
// and the exit status says a row failed.
const std::string kTenRows =
    "tag,mode,flow,cv,sg,inlet,drop [psi],temp\r\n"
    "V-1,cv,20,,1,100,10,70\r\n"
    "V-2,flow,,1,1,100,10,70\r\n"
    "V-3,drop,32.61,1,1,100,,70\r\n"
    "V-4,flow,,1,1,100,60,70\r\n"
    "V-5,cv,20,,1,100psi,10,70\r\n"
    "V-6,drop,100,1,1,100,,70\r\n"
    "\r\n"
    "V-7,cv,500lpm,,0.6,7barg,50kPa,15C\r\n"
    "\"V-8, spare\",cv,20,,,100,10,70\r\n"
    "V-9,flow,,2.5,1,150,5%,100\r\n"
    "V-10,cv,20,,1,100,10,\r\n";

TEST(BatchTest, TenRowsWithOneBadRow) {
  const Ran r = RunCli({"--csv", "-", "--method", "design"}, kTenRows);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  // One physical line per row: the caution's line breaks become spaces.
  std::vector<std::string> lines;
  std::istringstream out(WithoutResultAs(r.out));
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 11u) << r.out;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "line,tag,mode,result,unit,kv,status,message,input,result_as,unit_as");
  EXPECT_EQ(lines[0], "line,tag,mode,result,unit,kv,status,message,input");
  EXPECT_EQ(lines[1], "2,V-1,cv,0.61,,0.53,ok,,");
  EXPECT_EQ(lines[2], "3,V-2,flow,32.61,scfm,,ok,,");
  EXPECT_EQ(lines[3], "4,V-3,drop,9.98,psi,,ok,,");
  EXPECT_EQ(lines[5],
            "6,V-5,cv,,,,invalid,\"line 6, column 'inlet': unknown unit 'psi' in '100psi' "
            "(units: psig, kPag, barg, psia, kPa, bara, MPag, MPa, atm)\",inlet");
  EXPECT_EQ(lines[6],
            "7,V-6,drop,,,,warning,The flow required for the given CV value is too high - "
            "Increase the CV and/or reduce the Flow and/or Increase the Inlet pressure,drop");
  EXPECT_EQ(lines[4],
            "5,V-4,flow,68.92,scfm,,caution,CAUTION: Pressure drop exceeds 50% of absolute inlet "
            "pressure. A choked flow condition can exist and Flow calculations will reflect this. "
            "Unless the valve is venting to atmosphere it is recommended that a valve with a "
            "higher CV is used and/or the Pressure drop reduced.,drop");
  EXPECT_EQ(lines[7], "9,V-7,cv,0.48,,0.42,ok,,");
  EXPECT_EQ(lines[9], "11,V-9,flow,87.05,scfm,,ok,,");
  EXPECT_EQ(lines[8],
            "10,\"V-8, spare\",cv,,,,warning,A Specific Gravity value is required for this "
            "calculation.,sg");
  EXPECT_EQ(lines[10],
            "12,V-10,cv,,,,warning,A Temperature value is required for this calculation.,temp");
}

TEST(BatchTest, MissingAndExtraCellsNameTheLineAndColumn) {
  const Ran r = RunCli({"--csv", "-"}, "mode,flow,cv\ncv,1\nflow,,1,2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"line 2, column 3: 2 cells, the header has 3\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"line 3, column 4: 4 cells, the header has 3\""), std::string::npos)
      << r.out;
}

TEST(BatchTest, ABadHeaderStopsTheBatch) {
  const Ran r = RunCli({"--csv", "-"}, "mode,flow,colour\ncv,1,red\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "brevanto-size: -: line 1, column 3: unknown column 'colour' (columns: mode, tag, "
            "flow, cv, sg, gas, inlet, drop, outlet, temp, mw, gamma, tc, pc, omega, xt, z, "
            "valve-size, pipe, pipe-in, pipe-out, style, flow-unit)\n");
}

// Results are JSON numbers with the window's digits; the IEC details are fields.
TEST(BatchTest, JsonGivesOneObjectPerCase) {
  const Ran r =
      RunCli({"--csv", "-", "--json"}, "mode,flow,sg,inlet,drop,temp,xt\ncv,20,1,100,10,70,0.5\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("{\"line\":2,\"tag\":\"\",\"mode\":\"cv\",\"status\":\"ok\",\"result\":"
                        "0.61,\"unit\":\"\",\"kv\":0.53,\"message\":\"\",\"input\":\"\","
                        "\"result_as\":",
                        0),
            0u)
      << r.out;
  for (const char* field :
       {"\"choked\":false,\"x\":0.0871", "\"xt\":0.5,\"fgamma_xt\":0.5,\"y\":0.94",
        "\"z\":1,\"z_source\":\"ideal gas\"", "\"fp\":1,\"xtp\":0.5",
        "\"unit_as\":\"CV\",\"iec\":{\"result\":"})
    EXPECT_NE(r.out.find(field), std::string::npos) << field << " in " << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

// European spreadsheets: ';' between cells, found from the header or given, and a decimal
// comma in number cells with it; a comma file keeps the comma a delimiter.
TEST(BatchTest, SemicolonsAndDecimalCommas) {
  const std::string semicolons = "mode;flow;sg;inlet;drop;temp;tag\ncv;20,0;1;100;10,00;70;a,b\n";
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--csv", "-", "--method", "design"},
        std::vector<std::string_view>{"--csv", "-", "--method", "design", "--delimiter", ";"}}) {
    const Ran r = RunCli(args, semicolons);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(WithoutResultAs(r.out),
              "line,tag,mode,result,unit,kv,status,message,input\n2,\"a,b\",cv,0.61,,0.53,ok,,\n");
  }
  const Ran commas = RunCli({"--csv", "-", "--method", "design"},
                            "mode,flow,sg,inlet,drop,temp\ncv,\"20,0\",1,100,10,70\n");
  EXPECT_EQ(commas.status, 1);
  EXPECT_NE(commas.out.find("'20,0' is not a number"), std::string::npos) << commas.out;
  const Ran bad = RunCli({"--csv", "-", "--delimiter", "|"}, semicolons);
  EXPECT_EQ(bad.status, 2);
}

// --echo repeats the inputs as written, in CSV and in JSON; a row that could not be read has
// none.
TEST(BatchTest, EchoRepeatsTheInputs) {
  const std::string input = "mode,flow,sg,inlet,drop,temp\ncv,20 scfm,1,100,10,70\ncv,\"1\n";
  const Ran csv = RunCli({"--csv", "-", "--method", "design", "--echo"}, input);
  EXPECT_NE(csv.out.find(",input,result_as,unit_as,in_flow,in_cv,in_sg,in_gas,in_inlet,in_drop,"
                         "in_outlet,in_temp,"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find("\n2,,cv,0.61,,0.53,ok,,,"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",CV,20 scfm,,1,,100,10,,70,,,,,,,,,,,,\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(
                "quoted cell is not closed before the end of the line\",,,,,,,,,,,,,,,,,,,,,,,\n"),
            std::string::npos)
      << csv.out;
  const Ran json = RunCli({"--csv", "-", "--method", "design", "--echo", "--json"}, input);
  EXPECT_NE(json.out.find(",\"inputs\":{\"flow\":\"20 scfm\",\"sg\":\"1\",\"inlet\":\"100\","
                          "\"drop\":\"10\",\"temp\":\"70\"}}\n"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(",\"inputs\":{}}\n"), std::string::npos) << json.out;
}

// A flow_unit column gives the flow result row by row in its unit, and adds the column as_basis
// after unit_as; without it the header is as it always was.
TEST(BatchTest, AFlowUnitColumnAndWhatTheResultWentThrough) {
  const std::string plainHeader =
      "line,tag,mode,result,unit,kv,status,message,input,result_as,unit_as,iec_result,"
      "iec_choked,iec_difference_percent,iec_message,iec_kv,iec_cv,iec_x,iec_fgamma_xt,iec_y,"
      "iec_z,iec_fp,iec_xtp,iec_result_as";
  const Ran plain = RunCli({"--csv", "-"},
                           "mode,cv,gas,inlet,drop,temp\n"
                           "flow,5,methane,10bara,1bar,20C\n");
  EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')), plainHeader);

  const std::string input =
      "mode,flow,cv,gas,inlet,drop,temp,flow_unit\n"
      "flow,,5,methane,10bara,1bar,20C,kg/h\n"
      "flow,,5,methane,10bara,1bar,20C,Am3/h\n"
      "cv,100kg/h,,methane,10bara,1bar,20C,kg/h\n";
  const Ran csv = RunCli({"--csv", "-"}, input);
  EXPECT_EQ(csv.status, 1);  // the cv row keeps the column filled
  std::vector<std::string> lines;
  std::istringstream out(csv.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << csv.out;
  std::string withBasis = plainHeader;
  withBasis.insert(withBasis.find(",iec_result"), ",as_basis");
  EXPECT_EQ(lines[0], withBasis);
  EXPECT_NE(lines[1].find(",kg/h,M 16.043 g/mol,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(",Am3/h,\"Z 0.9"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(", p1 1000 kPa, T1 293.15 K\","), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(",invalid,\"line 4, column 'flow-unit': flow-unit is the unit of the "
                          "flow result; leave it empty in cv mode\",flow-unit,"),
            std::string::npos)
      << lines[3];

  const Ran json = RunCli({"--csv", "-", "--json"}, input);
  EXPECT_NE(json.out.find("\"unit_as\":\"kg/h\",\"as_basis\":{\"text\":\"M 16.043 g/mol\","
                          "\"molar_mass\":16.043},"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"z_source\":\"peng-robinson\",\"p1_kpa\":1000,\"t1_k\":293.15}"),
            std::string::npos)
      << json.out;
}

// A line that cannot be read gives one error row, and reading goes on at the next line.
TEST(BatchTest, AnUnclosedQuoteCostsItsOwnLineOnly) {
  const Ran r = RunCli({"--csv", "-", "--method", "design"},
                       "mode,flow,cv,sg,inlet,drop,temp,tag\n"
                       "cv,\"20,,1,100,10,70,a\n"
                       "cv,20,,1,100,10,70,b\r"
                       "flow,,1,1,100,10,70,c\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(WithoutResultAs(r.out),
            "line,tag,mode,result,unit,kv,status,message,input\n"
            "2,,?,,,,invalid,\"line 2, column 2: a quoted cell is not closed before the end of the "
            "line\",\n"
            "3,b,cv,0.61,,0.53,ok,,\n"
            "4,c,flow,32.61,scfm,,ok,,\n");
}

// Bytes that are no UTF-8 reach neither output: each invalid sequence becomes U+FFFD.
TEST(BatchTest, InvalidUtf8IsReplacedInCsvAndJson) {
  const std::string input =
      "mode,flow,sg,inlet,drop,temp,tag\ncv,20,1,100,10,70,V\xff\xc3\x28-\xe2\x82\n";
  const std::string replaced = "V\xEF\xBF\xBD\xEF\xBF\xBD(-\xEF\xBF\xBD";
  const Ran csv = RunCli({"--csv", "-", "--method", "design"}, input);
  EXPECT_NE(csv.out.find("\n2," + replaced + ",cv,0.61,"), std::string::npos) << csv.out;
  const Ran json = RunCli({"--csv", "-", "--method", "design", "--json"}, input);
  EXPECT_NE(json.out.find("\"tag\":\"" + replaced + "\""), std::string::npos) << json.out;
  // Valid UTF-8 stays as it is.
  const Ran valid =
      RunCli({"--csv", "-", "--method", "design", "--json"},
             "mode,flow,sg,inlet,drop,temp,tag\ncv,20,1,100,10,70,\xC2\xB0\xF0\x9F\x94\xA7\n");
  EXPECT_NE(valid.out.find("\"tag\":\"\xC2\xB0\xF0\x9F\x94\xA7\""), std::string::npos);
}

}  // namespace
}  // namespace sizecli
