/*
 * Turns one gas sizing case in SI into a flow, a Kv or a pressure drop, or into a refusal in
 * words. SizeGas checks the inputs, settles phase and Z, converts to the units of the iec60534
 * functions, fits the piping, solves, and checks the phase again at the outlet. The steps share
 * one result and one Conditions value, k: piping steps replace Fp and xT in k, so the solver and
 * Describe must run after them. A step that fails writes the refusal and returns false, and
 * SizeGas then stops with sized still false.
 */
#include "standards/GasSizing.h"

#include <cmath>
#include <cstdio>

#include "standards/Units.h"

namespace standards {
namespace {

constexpr double kGramsPerKg = 1000;
constexpr double kPaPerKpa = 1000;

// NaN fails the comparison and infinity the second test, so both are turned away along with zero
// and negatives.
bool Positive(double v) {
  return v > 0 && std::isfinite(v);
}

std::string Refuse(GasSizingResult& r, std::string why) {
  r.sized = false;
  r.refusal = std::move(why);
  return r.refusal;
}

// Checks just what the chosen solve reads; the quantity being solved for may stay 0. The inlet
// pressure comes first because the drop is compared with it.
const char* Missing(const GasSizingCase& c) {
  if (!Positive(c.inletPa)) return "the inlet pressure must be above 0 absolute";
  if (!Positive(c.kelvin)) return "the temperature must be above absolute zero";
  if (c.solve != Solve::Drop && !(Positive(c.dropPa) && c.dropPa < c.inletPa))
    return "the pressure drop must be above 0 and leave an outlet pressure above 0 absolute";
  if (c.solve != Solve::Flow && !Positive(c.molarFlow)) return "the flow must be above 0";
  if (c.solve != Solve::Kv && !Positive(c.kv)) return "Kv (or Cv) must be above 0";
  return nullptr;
}

// Four significant digits, for messages only: 1234567 Pa reads "12.35".
std::string Bar(double pa) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", pa / kPaPerBar);
  return text;
}

// Whether the phase decided at p (and the inlet temperature) is a gas; the refusal is written
// when it is not.
bool IsGas(const GasSizingCase& c, const PhaseDecision& d, double pa, const char* where,
           GasSizingResult& r) {
  // Tested before the phase, so that a decision without a sound root is refused rather than read
  // as gas or liquid.
  if (!d.sound) {
    Refuse(r, "the Peng-Robinson equation of state has no sound root at " + Bar(pa) + " bar a");
    return false;
  }
  // Supercritical counts as gas here. Past this line the critical constants are dereferenced, so
  // callers must have checked that the gas has them.
  if (d.phase != Phase::Liquid) return true;
  r.phase = Phase::Liquid;
  r.saturationPa = SaturationPressure(*c.gas.critical, c.kelvin);
  char t[24];
  std::snprintf(t, sizeof t, "%.2f", c.kelvin - kKelvinAtZeroCelsius);
  Refuse(r, std::string(c.gas.name) + " is a liquid " + where + ": at " + t +
                " C it condenses above " + Bar(r.saturationPa) +
                " bar a (Peng-Robinson saturation pressure); no gas sizing");
  return false;
}

// The phase at the inlet, when the gas's critical constants are known, and Z: as given, by
// the equation of state, or 1.
bool Compressibility(const GasSizingCase& c, GasSizingResult& r) {
  if (c.gas.critical) {
    const PhaseDecision d = DecidePhase(*c.gas.critical, c.kelvin, c.inletPa);
    r.phase = d.phase;
    if (!IsGas(c, d, c.inletPa, "at the inlet", r)) return false;
    r.z = d.z;
    r.zSource = ZSource::PengRobinson;
  }
  // A given Z replaces the computed one but does not skip the phase check above: a liquid inlet is
  // refused even when Z is given. With neither source, r.z keeps its initial 1 and the source
  // stays IdealGas.
  if (c.z) {
    r.z = *c.z;
    r.zSource = ZSource::Given;
  }
  return true;
}

// Pa becomes kPa and kg/mol becomes g/mol: 10e5 Pa goes in as 1000, 0.016043 kg/mol as 16.043. The
// values are positional, so their order must match the fields of Conditions.
iec60534::Conditions ConditionsOf(const GasSizingCase& c, double z) {
  return {
      c.inletPa / kPaPerKpa, c.kelvin, c.gas.molarMass * kGramsPerKg, c.gas.gamma, z, c.xt, c.fp};
}

iec60534::Fittings FittingsOf(const Piping& p) {
  constexpr double kMmPerM = 1000;
  return {p.valveM * kMmPerM, p.inletPipeM * kMmPerM, p.outletPipeM * kMmPerM};
}

const char* InvalidPiping(const GasSizingCase& c) {
  if (!c.piping) return nullptr;
  // 1 is the default and stands for "not given", so an explicit Fp of 1 beside pipes is accepted.
  if (c.fp != 1) return "give either the piping geometry factor Fp or the pipes, not both";
  return iec60534::Invalid(FittingsOf(*c.piping));
}

constexpr const char* kBeyondValve =
    "Kv is too large for the valve's size: the piping geometry factor Fp has no value (the "
    "outlet expander's recovery exceeds the losses)";

// With piping and Kv given, Fp and xTP follow from Kv at once.
bool FitKnownKv(const GasSizingCase& c, iec60534::Conditions& k, GasSizingResult& r) {
  // When Kv is the unknown there is nothing to fit yet; SolvedPipedKv finds Fp and xTP together
  // with it.
  if (!c.piping || c.solve == Solve::Kv) return true;
  const iec60534::Fittings f = FittingsOf(*c.piping);
  const iec60534::Losses losses = iec60534::LossesOf(f);
  k.fp = iec60534::Fp(f, losses, c.kv);
  k.xt = iec60534::Xtp(f, losses, c.xt, c.kv);
  if (std::isnan(k.fp)) {
    Refuse(r, kBeyondValve);
    return false;
  }
  return true;
}

// Kv with piping: Fp and xTP depend on it.
bool SolvedPipedKv(const GasSizingCase& c, iec60534::Conditions& k, double normalM3h,
                   GasSizingResult& r) {
  const iec60534::PipedKv p =
      iec60534::KvWithFittings(k, FittingsOf(*c.piping), normalM3h, c.dropPa / kPaPerKpa);
  switch (p.outcome) {
    case iec60534::PipedOutcome::Found:
      break;
    case iec60534::PipedOutcome::NoKv:
      Refuse(r,
             "the reducers between the pipes and the valve alone take more than the drop at "
             "this flow");
      return false;
    case iec60534::PipedOutcome::BeyondValve:
      Refuse(r, kBeyondValve);
      return false;
  }
  // Stored back in k so that Describe reports the choking limit and expansion with the fittings,
  // not those of the valve alone.
  k.fp = p.fp;
  k.xt = p.xtp;
  r.kv = p.kv;
  return true;
}

// Runs the equation the case asks for; false with the refusal written when it has no answer.
bool Solved(const GasSizingCase& c, iec60534::Conditions& k, GasSizingResult& r) {
  // Normal m3/h per mol/s. A normal m3 holds about 44.6 mol, so 1 mol/s is about 80.7 m3/h and 12
  // mol/s about 968.
  const double normalPerMol = kSecondsPerHour / MolesPerM3(kNormalConditions);
  // The givens are copied first and the switch overwrites the one solved for, so Describe finds
  // all three filled in.
  r.molarFlow = c.molarFlow;
  r.kv = c.kv;
  r.dropPa = c.dropPa;
  switch (c.solve) {
    case Solve::Flow:
      r.molarFlow = iec60534::Flow(k, c.kv, c.dropPa / kPaPerKpa).value / normalPerMol;
      break;
    case Solve::Kv:
      if (c.piping) {
        if (!SolvedPipedKv(c, k, c.molarFlow * normalPerMol, r)) return false;
        break;
      }
      r.kv = iec60534::Kv(k, c.molarFlow * normalPerMol, c.dropPa / kPaPerKpa).value;
      break;
    case Solve::Drop: {
      const iec60534::Result d = iec60534::Drop(k, c.molarFlow * normalPerMol, c.kv);
      // NaN means no drop passes this flow. It has to be caught before the finite check below,
      // which would blame the number range instead.
      if (std::isnan(d.value)) {
        r.choked = true;
        Refuse(r, "the flow is above what the valve passes when choked");
        return false;
      }
      r.dropPa = d.value * kPaPerKpa;
      break;
    }
  }
  if (!std::isfinite(r.molarFlow) || !std::isfinite(r.kv) || !std::isfinite(r.dropPa)) {
    Refuse(r, "the result leaves the range of numbers");
    return false;
  }
  return true;
}

// Needs a solved r and the fitted k. With 10e5 Pa at the inlet and a drop of 1e5 Pa, x is 0.1; the
// flow chokes once x reaches Fgamma times the fitted xT.
void Describe(const GasSizingCase& c, const iec60534::Conditions& k, GasSizingResult& r) {
  const iec60534::Expansion e = iec60534::Expand(k, r.dropPa / kPaPerKpa);
  r.x = r.dropPa / c.inletPa;
  r.fgamma = iec60534::Fgamma(k);
  r.xChoked = r.fgamma * k.xt;
  r.y = e.y;
  r.choked = e.choked;
  r.xt = c.xt;
  r.xtp = k.xt;
  r.fp = k.fp;
  if (c.piping) {
    const iec60534::Losses l = iec60534::LossesOf(FittingsOf(*c.piping));
    r.k1 = l.k1;
    r.k2 = l.k2;
    r.kb1 = l.kb1;
    r.kb2 = l.kb2;
    r.kSum = l.sum;
  }
  r.cv = r.kv / iec60534::kKvPerCv;
  r.outletPa = c.inletPa - r.dropPa;
  r.molarMass = c.gas.molarMass;
  r.massFlow = r.molarFlow * c.gas.molarMass;
  // Real gas law at the inlet: 12 mol/s at Z 1, 293.15 K and 10e5 Pa is about 0.0292 m3/s.
  r.actualFlow = r.molarFlow * r.z * kGasConstant * c.kelvin / c.inletPa;
  r.normalM3PerHour = r.molarFlow * kSecondsPerHour / MolesPerM3(kNormalConditions);
}

}  // namespace

std::string PhaseRefusal(const GasProperties& gas, double kelvin, double pascal,
                         const char* where) {
  // An empty answer also covers inputs that cannot be judged, so it does not show that the
  // temperature and pressure are valid.
  if (!gas.critical || !Positive(kelvin) || !Positive(pascal)) return {};
  GasSizingCase c;
  c.gas = gas;
  c.kelvin = kelvin;
  GasSizingResult r;
  // IsGas reads only the gas and the temperature from the case, so the other fields can keep their
  // defaults.
  return IsGas(c, DecidePhase(*gas.critical, kelvin, pascal), pascal, where, r) ? std::string()
                                                                                : r.refusal;
}

GasProperties GasOf(const Gas& g) {
  return {g.name, g.molarMass, g.gamma, g.critical};
}

GasSizingResult SizeGas(const GasSizingCase& c) {
  GasSizingResult r;
  if (const char* missing = Missing(c)) {
    Refuse(r, missing);
    return r;
  }
  // Has to precede ConditionsOf, which takes the Z settled here.
  if (!Compressibility(c, r)) return r;
  iec60534::Conditions k = ConditionsOf(c, r.z);
  const char* bad = iec60534::Invalid(k);
  if (!bad) bad = InvalidPiping(c);
  if (bad) {
    Refuse(r, bad);
    return r;
  }
  if (!FitKnownKv(c, k, r) || !Solved(c, k, r)) return r;
  // A pure substance cannot condense at a lower pressure at the same temperature; the check
  // at the outlet guards the equation of state's own decision all the same.
  // Above the critical temperature there is no liquid at any pressure.
  if (c.gas.critical && r.phase != Phase::Supercritical) {
    const double outlet = c.inletPa - r.dropPa;
    const PhaseDecision d = DecidePhase(*c.gas.critical, c.kelvin, outlet);
    // A refusal at this point leaves the solved flow, Kv and drop in r, so callers must test sized
    // before using them.
    if (!IsGas(c, d, outlet, "at the outlet pressure", r)) return r;
  }
  Describe(c, k, r);
  r.sized = true;
  return r;
}

}  // namespace standards
