// How long the engine takes to write a computed value into a box, and to run one calculation.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/CalcFields.h"
#include "engine/Sizing.h"
#include "engine/UnitMath.h"
#include "engine/commonUnit.h"
#include "fakes/Fakes.h"
#include "platform/model/Form.h"

namespace {

// The state the main window leaves behind once it has started.
void StartUpState() {
  engine::ResetState();
  engine::SetDecimalSeparator('.');
  engine::State.Decimals = 2;
  engine::State.TempFrameIdle = true;
  engine::State.DropFrameIdle = true;
  engine::State.InletFrameIdle = true;
  engine::State.FlowFrameIdle = true;
  engine::State.calcType = engine::CalcType::ctFlow;
}

// A computed value as the boxes show it: 15 significant digits, then two decimals.
void BM_WriteComputedValue(benchmark::State& state, double value) {
  StartUpState();
  for (auto _ : state) {
    std::string text = engine::FormatDecimalsText(engine::NumberToText(value));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(BM_WriteComputedValue, flow_32_609574, 32.609574);
BENCHMARK_CAPTURE(BM_WriteComputedValue, tiny_1e_7, 1e-7);
BENCHMARK_CAPTURE(BM_WriteComputedValue, large_123456789_123, 123456789.123);

// One flow calculation of the worked example: CV 1.00, SG 1.00, 70.00 F, 100.00 psi inlet,
// 10.00 psi drop (8.72 %) gives 32.61 SCFM.
void BM_CalculateFlow(benchmark::State& state) {
  StartUpState();
  platform::Form form("frmCorvane");
  form.SetVisible(true);
  engine::CalcFields f;
  for (platform::EntryField* field : f.All()) field->SetParent(&form);
  platform::RecordingDialogs dialogs;
  f.txtCv.SetText("1.00");
  f.txtSg.SetText("1.00");
  f.txtF.SetText("70.00");
  f.txtPsi.SetText("100.00");
  f.txtPdPsi.SetText("10.00");
  f.txtPercent.SetText("8.72");

  engine::Calculate(f, dialogs);
  if (f.txtScfm.GetText() != "32.61" || !dialogs.shown.empty()) {
    state.SkipWithError(("unexpected result '" + f.txtScfm.GetText() + "'").c_str());
    return;
  }
  for (auto _ : state) {
    engine::Calculate(f, dialogs);
    benchmark::DoNotOptimize(f.txtScfm.GetText().data());
  }
  if (f.txtScfm.GetText() != "32.61" || !dialogs.shown.empty()) {
    state.SkipWithError("the result changed while repeating");
  }
  engine::ResetState();
}
BENCHMARK(BM_CalculateFlow);

}  // namespace

BENCHMARK_MAIN();
