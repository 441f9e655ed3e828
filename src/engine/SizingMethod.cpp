/*
 * Turns one set of working values into a flow, CV or pressure drop by the gas-flow equations. A
 * caller runs FirstFailedCheck first, since the equations lean on its limits, then the equation of
 * its mode, and puts a computed drop through DropOutOfRange. Arithmetic faults leave the equations
 * as AppError, while the percentage rules give 0 instead.
 */
#include "engine/SizingMethod.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/CheckedMath.h"

namespace engine {

// A const at namespace scope is local to its unit by default; the extern declarations in the
// header are what let other units link to these.
const char* const kInvalidNumber =
    "An invalid (non numeric) value has been entered. - Check that all entries are numbers "
    "only.";
const char* const kTooHigh =
    "The flow required for the given CV value is too high - Increase the CV and/or reduce the "
    "Flow and/or Increase the Inlet pressure";
const char* const kChokedCaution =
    "CAUTION: Pressure drop exceeds 50% of absolute inlet pressure.\r\n"
    "A choked flow condition can exist and Flow calculations will reflect this.\r\n\r\n"
    "Unless the valve is venting to atmosphere it is recommended that a valve with a higher CV "
    "is used and/or the Pressure drop reduced.";

namespace {

constexpr double kRankineOffset = 460;      // deg F to absolute; 460, not 459.67
constexpr double kSubcriticalCoeff = 1360;  // subcritical gas-flow equation
constexpr double kChokedCoeff = 830;        // choked gas-flow equation
constexpr double kChokedPercent = 50;       // drop, in percent of P1, above which flow chokes
constexpr double kLowestTemperatureF = -400;

// 1 - d / (2 P1), evaluated in exactly this order so that every result keeps its last digit.
double DropFactor(double drop, double p1) {
  // A drop of 20 at P1 = 100 gives 2000, 20, 0.02, 0.1 and so a factor of 0.9.
  return 1 - CheckedMul(CheckedDiv(CheckedDiv(CheckedMul(drop, 100), p1), 1000), 5);
}

// ((dP x F) x P1) / ((460 + T) x G), the part under the root of the subcritical equation.
double SubcriticalRadicand(double drop, double p1, double t, double g) {
  // For a drop that passed the checks the factor stays above 0.5, because the drop is below P1, so
  // the root is real.
  const double factor = DropFactor(drop, p1);
  return CheckedDiv(CheckedMul(CheckedMul(drop, factor), p1), CheckedMul(kRankineOffset + t, g));
}

// 0 stands for "no value": a failed or non-finite result is never shown as a number.
double FiniteOrZero(double value) {
  return std::isfinite(value) ? value : 0;
}

}  // namespace

std::optional<FailedCheck> FirstFailedCheck(CalcType mode, const SizingValues& v) {
  // Written as !(x > 0) so that a NaN fails along with zero and negatives. Each mode skips the
  // check of the quantity it solves for.
  if (mode != CalcType::ctFlow && !(v.FlowScfh > 0))
    return FailedCheck{"A flow rate is required for this calculation.", SizingInput::Flow};
  if (!(v.Sg > 0))
    return FailedCheck{"A Specific Gravity value is required for this calculation.",
                       SizingInput::Sg};
  if (!(v.InletPsia > 0))
    return FailedCheck{"An Inlet pressure value is required for this calculation.",
                       SizingInput::Inlet};
  if (mode != CalcType::ctPd && !(v.DropPsi > 0))
    return FailedCheck{"A Pressure drop value is required for this calculation.",
                       SizingInput::Drop};
  // Exact equality works because an empty box stores this very constant.
  if (v.TemperatureF == NoTemperature)
    return FailedCheck{"A Temperature value is required for this calculation.",
                       SizingInput::Temperature};
  if (mode != CalcType::ctCV && !(v.Cv > 0))
    return FailedCheck{"A CV value is required for this calculation.", SizingInput::Cv};

  // Taking the atmosphere off again compares the drop with the gauge inlet: 114.696 psia refuses a
  // drop of 101.
  if (v.DropPsi > v.InletPsia - AtmospherePsi)
    return FailedCheck{
        "Pressure drop cannot exceed the Inlet pressure - Adjust the Inlet pressure and/or "
        "Pressure drop values",
        SizingInput::Drop};
  // Exactly -400 passes, which keeps 460 + T at 60 or more and the roots and divisors positive.
  if (v.TemperatureF < kLowestTemperatureF)
    return FailedCheck{"Set the Temperature to greater than -400 degrees farenheit.",
                       SizingInput::Temperature};
  return std::nullopt;
}

double FlowScfm(const SizingValues& v) {
  const double cv = v.Cv, p1 = v.InletPsia, t = v.TemperatureF, g = v.Sg;
  double w;  // SCFH
  // Once choked, the drop no longer enters the flow. The two equations nearly meet at 50 %: 1360 x
  // sqrt(0.5 x 0.75) is about 833, against 830.
  if (AboveChokedPercent(v.DropPercent)) {
    const double s = CheckedSqrt(CheckedMul(kRankineOffset + t, g));
    const double n = CheckedMul(CheckedMul(kChokedCoeff, cv), p1);
    w = CheckedDiv(n, s);
  } else {
    w = CheckedMul(CheckedSqrt(SubcriticalRadicand(v.DropPsi, p1, t, g)),
                   CheckedMul(kSubcriticalCoeff, cv));
  }
  return CheckedDiv(w, kMinutesPerHour);
}

double ValveCv(const SizingValues& v) {
  const double root =
      CheckedSqrt(SubcriticalRadicand(v.DropPsi, v.InletPsia, v.TemperatureF, v.Sg));
  // The flow is already in SCFH, so no factor of 60 appears here.
  return CheckedDiv(v.FlowScfh, CheckedMul(root, kSubcriticalCoeff));
}

double DropPsi(const SizingValues& v) {
  const double p1 = v.InletPsia;
  const double a = CheckedDiv(CheckedMul(kRankineOffset + v.TemperatureF, v.Sg), p1);
  const double b = CheckedDiv(v.FlowScfh, CheckedMul(kSubcriticalCoeff, v.Cv));
  // x0 is the drop times its factor. The factor is then taken at x0 itself, a single step without
  // iteration: x0 = 20 at P1 = 100 gives 20 / 0.9 = 22.2.
  const double x0 = CheckedMul(a, CheckedMul(b, b));
  return CheckedDiv(x0, DropFactor(x0, p1));
}

bool DropOutOfRange(double drop, double inletPsia) {
  // DropPsi turns negative when x0 exceeds twice P1: 250 at P1 = 100 gives 250 / -0.25 = -1000.
  return drop > inletPsia - AtmospherePsi || drop < 0;
}

bool AboveChokedPercent(double percent) {
  return percent > kChokedPercent;
}

double PercentOfInlet(double dropPsi, double inletPsia) {
  if (inletPsia == 0) return 0;  // a gauge of -14.696: no absolute pressure to divide by
  return FiniteOrZero((dropPsi * 100) / inletPsia);
}

double DropOfPercent(double percent, double inletPsia) {
  return FiniteOrZero((percent / 100) * inletPsia);
}

std::string UnableToCalculate(const char* message) {
  return "Unable to calculate - \"" + std::string(message) + "\"";
}

}  // namespace engine
