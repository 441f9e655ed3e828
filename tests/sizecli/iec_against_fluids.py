#!/usr/bin/env python3
"""brevanto-size's IEC 60534-2-1 gas sizing against python3-fluids, an independent
implementation (fluids.control_valve.size_control_valve_g), over a grid of gases, inlet
pressures, drops from 1 % to 80 % (choked ones included), temperatures and xT, in all three
modes, and over every input form: each unit of flow (standard, mass, actual), pressure and
temperature, the outlet pressure instead of the drop, and a gas given by its properties
(mw, gamma, tc, pc, omega) instead of its name; and the flow found given in each mass and
actual unit (flow-unit), with the molar mass or Z, p1 and T1 it went through. Z comes from a Peng-Robinson equation of state
written here with numpy's polynomial roots, and the phase from the fugacities of its roots: a
state where the gas is a liquid must be refused, not sized.

With a valve between reducers (valve size d, pipes D1 and D2): Fp and xTP at a given Kv are
computed here from fluids' own loss_coefficient_piping and constants N2, N5 (<= 1e-9). Kv
with piping is held against fluids' own iteration repeated here to convergence, with xTP in
the expansion factor Y as the standard has it (<= 1e-9); fluids' size_control_valve_g itself
stops at a 1 % step and keeps xT in Y, so it is compared where both regimes give Y = 2/3,
within PIPING_FLUIDS_TOLERANCE. A case whose iteration has no fixed point must be refused.

  iec_against_fluids.py BREVANTO_SIZE

Exits 77 (skipped) when fluids cannot be imported, 1 when a case differs by more than 1e-9
relative or a condensed state is sized.
"""
import itertools
import json
import math
import subprocess
import sys

try:
    import numpy
    from fluids.control_valve import (N2, N5, N9, is_choked_turbulent_g,
                                      loss_coefficient_piping, size_control_valve_g)
except ImportError as e:
    print(f"SKIPPED: python3-fluids is not available ({e}); install it with "
          "'apt-get install python3-fluids' to run this check")
    sys.exit(77)

TOLERANCE = 1e-9
KPA_PER_PSI = 0.45359237 * 9.80665 / 0.0254**2 / 1000
R = 8.31446261815324
MOL_PER_NM3 = 101325 / (R * 273.15)
MOL_PER_SCF = 0.3048**3 * 14.696 * KPA_PER_PSI * 1000 / (R * 519.67 * 5 / 9)
KV_PER_CV = 0.865
VISCOSITY = 1.8e-5  # Pa s; unused without pipe diameters (no Reynolds correction)

# name: molar mass g/mol, gamma, Tc K, Pc bar, omega (Poling, Prausnitz, O'Connell, App. A)
GASES = {"air": (28.96442, 1.4, 132.5, 37.7, 0.035),
         "ethane": (30.070, 1.19, 305.32, 48.72, 0.099),
         "ammonia": (17.031, 1.31, 405.40, 113.53, 0.257),
         "hydrogen sulfide": (34.082, 1.32, 373.40, 89.63, 0.090),
         "methane": (16.043, 1.304, 190.56, 45.99, 0.011),
         "carbon dioxide": (44.010, 1.289, 304.12, 73.74, 0.225),
         "hydrogen": (2.016, 1.405, 33.19, 13.13, -0.216),
         "helium": (4.003, 1.667, 5.19, 2.27, -0.390),
         "propane": (44.097, 1.130, 369.83, 42.48, 0.152)}
INLETS_KPA = [600.0, 1500.0, 5000.0, 20000.0]
TEMPS_K = [250.0, 293.15, 350.0, 450.0]
XTS = [0.2, 0.42, 0.7, 0.84]
DROPS = [0.01, 0.05, 0.1, 0.2, 0.4, 0.6, 0.8]
FLOW_NM3H = 1000.0
CV = 12.5


def peng_robinson(gas, t, p_pa):
    """(phase, Z): 'liquid' where the liquid-like root has the lower fugacity; a lone root
    below the critical temperature is a liquid below the cubic's local maximum, a vapour above
    its local minimum, and where the cubic does not turn, a liquid above the saturation
    pressure (found here by bisection)."""
    _, _, tc, pc_bar, w = GASES[gas]
    kappa = 0.37464 + 1.54226 * w - 0.26992 * w * w
    alpha = (1 + kappa * (1 - math.sqrt(t / tc))) ** 2
    a = 0.45724 * alpha * (p_pa / (pc_bar * 1e5)) / (t / tc) ** 2
    b = 0.07780 * (p_pa / (pc_bar * 1e5)) / (t / tc)
    coeffs = [1, -(1 - b), a - 3 * b * b - 2 * b, -(a * b - b * b - b ** 3)]
    roots = sorted(r.real for r in numpy.roots(coeffs) if abs(r.imag) < 1e-12 and r.real > b)
    zl, zv = roots[0], roots[-1]

    def ln_phi(z):
        s2 = math.sqrt(2)
        return (z - 1 - math.log(z - b)
                - a / (2 * s2 * b) * math.log((z + (1 + s2) * b) / (z + (1 - s2) * b)))
    if t >= tc:
        return "gas", zv
    if len(roots) > 1:
        return ("liquid", zl) if ln_phi(zl) < ln_phi(zv) else ("gas", zv)
    turns = [r.real for r in numpy.roots(numpy.polyder(coeffs)) if abs(r.imag) < 1e-12]
    if len(turns) == 2:
        return ("liquid", zv) if zv < min(turns) else ("gas", zv)
    return ("liquid", zv) if p_pa > saturation(gas, t) else ("gas", zv)


def saturation(gas, t):
    lo, hi = GASES[gas][3] * 1e5 * 1e-12, GASES[gas][3] * 1e5
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if peng_robinson(gas, t, mid)[0] == "liquid":
            hi = mid
        else:
            lo = mid
    return math.sqrt(lo * hi)


def run(rows, header="mode,flow,cv,gas,inlet,drop,temp,xt,tag\n"):
    text = header + "".join(",".join(r) + "\n" for r in rows)
    done = subprocess.run([sys.argv[1], "--csv", "-", "--method", "iec", "--json"], input=text,
                          capture_output=True, text=True, check=False)
    if done.returncode not in (0, 1):
        sys.exit(f"brevanto-size failed ({done.returncode}): {done.stderr}")
    return [json.loads(line) for line in done.stdout.splitlines()]


def fluids_kv(gas, p1, dp, t, xt, q_nm3h):
    mw, gamma = GASES[gas][:2]
    z = peng_robinson(gas, t, p1 * 1e3)[1]
    return size_control_valve_g(T=t, MW=mw, mu=VISCOSITY, gamma=gamma, Z=z, P1=p1 * 1e3,
                                P2=(p1 - dp) * 1e3, Q=q_nm3h / 3600, xT=xt)


def row(mode, gas, p1, t, xt, flow="", cv="", drop=""):
    return [mode, flow, cv, f'"{gas}"', repr(p1) + "kPa", drop, repr(t) + "K", repr(xt), ""]


class Tally:
    def __init__(self):
        self.worst, self.cases, self.refused, self.failures = {}, {}, {}, []

    def condensed(self, mode, case, r):
        """True when the state is a liquid (then it must have been refused)."""
        gas, p1, t = case[:3]
        if peng_robinson(gas, t, p1 * 1e3)[0] != "liquid":
            return False
        self.refused[mode] = self.refused.get(mode, 0) + 1
        if r["iec"] is not None or "is a liquid" not in r["message"]:
            self.failures.append((mode, "condensed state sized", case, r))
        return True

    def compare(self, mode, case, got, want):
        rel = abs(got - want) / abs(want)
        self.cases[mode] = self.cases.get(mode, 0) + 1
        self.worst[mode] = max(self.worst.get(mode, 0), rel)
        if not rel <= TOLERANCE:
            self.failures.append((mode, case, got, want))

    def sized(self, mode, case, r):
        if r["iec"] is None:
            self.failures.append((mode, "no result", case, r))
            return False
        return True


def check_cv(grid, tally):
    rows = [row("cv", g, p1, t, xt, flow=repr(FLOW_NM3H) + "Nm3/h", drop=repr(f * p1) + "kPa")
            for g, p1, t, xt, f in grid]
    for case, r in zip(grid, run(rows)):
        gas, p1, t, xt, frac = case
        if tally.condensed("cv", case, r) or not tally.sized("cv", case, r):
            continue
        tally.compare("cv", case, r["iec"]["kv"],
                      fluids_kv(gas, p1, frac * p1, t, xt, FLOW_NM3H))


def check_flow(grid, tally):
    rows = [row("flow", g, p1, t, xt, cv=repr(CV), drop=repr(f * p1) + "kPa")
            for g, p1, t, xt, f in grid]
    for case, r in zip(grid, run(rows)):
        gas, p1, t, xt, frac = case
        if tally.condensed("flow", case, r) or not tally.sized("flow", case, r):
            continue
        # fluids must size the flow found back to the CV given
        q = r["iec"]["result"] * 60 * MOL_PER_SCF / MOL_PER_NM3
        tally.compare("flow", case, fluids_kv(gas, p1, frac * p1, t, xt, q), CV * KV_PER_CV)


def check_drop(grid, tally):
    # The drop that passes the flow: the flow CV passes at each drop by fluids (Kv scales with
    # the flow), then brevanto-size asked for the drop. Choked drops have no single answer.
    wanted = [c for c in grid if c[4] < GASES[c[0]][1] / 1.4 * c[3]]
    rows = []
    for gas, p1, t, xt, frac in wanted:
        if peng_robinson(gas, t, p1 * 1e3)[0] == "liquid":
            q = FLOW_NM3H
        else:
            q = CV * KV_PER_CV / fluids_kv(gas, p1, frac * p1, t, xt, 1.0)
        rows.append(row("drop", gas, p1, t, xt, flow=repr(q) + "Nm3/h", cv=repr(CV)))
    for case, r in zip(wanted, run(rows)):
        gas, p1, t, xt, frac = case
        if tally.condensed("drop", case, r) or not tally.sized("drop", case, r):
            continue
        tally.compare("drop", case, r["iec"]["result"] * KPA_PER_PSI, frac * p1)


MOL_PER_SM3 = 101325 / (R * 288.15)
KG_PER_LB = 0.45359237
FT3 = 0.3048**3


def flow_forms(gas, p1, t, q_nm3h):
    """The same flow written in every flow unit: (text, unit)."""
    mol_s = q_nm3h * MOL_PER_NM3 / 3600
    m = GASES[gas][0] / 1000
    actual = mol_s * peng_robinson(gas, t, p1 * 1e3)[1] * R * t / (p1 * 1e3)
    return [f"{q_nm3h!r}Nm3/h", f"{mol_s / MOL_PER_SM3 * 3600!r}Sm3/h",
            f"{mol_s / MOL_PER_SCF * 86400 / 1e6!r}MMSCFD", f"{mol_s / MOL_PER_SCF * 3600!r}scfh",
            f"{mol_s * m * 3600!r}kg/h", f"{mol_s * m / KG_PER_LB * 3600!r}lb/h",
            f"{actual * 3600!r}Am3/h", f"{actual / FT3 * 60!r}acfm"]


def pressure_forms(p1, dp):
    """(inlet, drop, outlet) in several units; the drop or the outlet is given."""
    return [(f"{p1 / 1e3!r}MPa", f"{dp / 1e3!r}MPa", ""),
            (f"{p1 / 101.325!r}atm", "", f"{(p1 - dp) / 101.325!r}atm"),
            (f"{p1 / 100!r}bara", f"{dp!r}kPa", ""),
            (f"{p1!r}kPa", "", f"{(p1 - dp) / 1e3!r}MPa")]


def temperature_forms(t):
    return [f"{t!r}K", f"{t - 273.15!r}C", f"{t * 9 / 5!r}R", f"{t * 9 / 5 - 459.67!r}F"]


def check_forms(tally):
    """cv mode with every unit of flow, pressure and temperature, the outlet instead of the
    drop, and the gas given by its properties instead of its name."""
    header = "mode,flow,gas,mw,gamma,tc,pc,omega,inlet,drop,outlet,temp,xt,tag\n"
    rows, cases = [], []
    for gas, p1, t, xt, frac in itertools.product(
            GASES, [600.0, 5000.0], [250.0, 350.0], [0.42, 0.7], [0.05, 0.6]):
        dp = frac * p1
        for i, (flow, (inlet, drop, outlet), temp) in enumerate(itertools.product(
                flow_forms(gas, p1, t, FLOW_NM3H), pressure_forms(p1, dp),
                temperature_forms(t))):
            if i % 3 and gas != "propane":
                continue  # a third of the forms for each gas, all of them for one
            mw, gamma, tc, pc, w = GASES[gas]
            named = i % 2 == 0
            props = ["", "", "", "", ""] if named else [repr(mw), repr(gamma), repr(tc),
                                                       repr(pc), repr(w)]
            rows.append(["cv", flow, f'"{gas}"' if named else ""] + props +
                        [inlet, drop, outlet, temp, repr(xt), ""])
            cases.append((gas, p1, t, xt, frac, flow, inlet, drop or outlet, temp))
    for case, r in zip(cases, run(rows, header)):
        gas, p1, t, xt, frac = case[:5]
        if tally.condensed("forms", case, r) or not tally.sized("forms", case, r):
            continue
        tally.compare("forms", case, r["iec"]["kv"],
                      fluids_kv(gas, p1, frac * p1, t, xt, FLOW_NM3H))


MASS_UNITS_KG_S = {"kg/h": 1 / 3600, "kg/s": 1.0, "lb/h": KG_PER_LB / 3600}
ACTUAL_UNITS_M3_S = {"Am3/h": 1 / 3600, "acfm": FT3 / 60}


def check_flow_units(tally):
    """flow mode with the result asked for in each mass and actual unit (the flow-unit column,
    row by row): that flow, made a standard flow here through M, or p1 V = Z n R T1 with the Z
    of the equation of state above, must pass through the CV given by fluids' sizing; the
    basis the output states must be this gas's M, or that Z, p1 and T1."""
    header = "mode,cv,gas,inlet,drop,temp,xt,flow-unit,tag\n"
    units = list(MASS_UNITS_KG_S) + list(ACTUAL_UNITS_M3_S)
    cases = list(itertools.product(GASES, [600.0, 5000.0], [250.0, 350.0], [0.42, 0.7],
                                   [0.05, 0.6], units))
    rows = [["flow", repr(CV), f'"{g}"', repr(p1) + "kPa", repr(f * p1) + "kPa", repr(t) + "K",
             repr(xt), unit, ""] for g, p1, t, xt, f, unit in cases]
    for case, r in zip(cases, run(rows, header)):
        gas, p1, t, xt, frac, unit = case
        if tally.condensed("flow units", case, r) or not tally.sized("flow units", case, r):
            continue
        if r["unit_as"] != unit:
            tally.failures.append(("flow units", "unit_as", case, r))
            continue
        got, basis = r["iec"]["result_as"], r["as_basis"]
        mw = GASES[gas][0]
        if unit in MASS_UNITS_KG_S:
            mol_s = got * MASS_UNITS_KG_S[unit] / (mw / 1000)
            tally.compare("flow units basis", case, basis["molar_mass"], mw)
        else:
            z = peng_robinson(gas, t, p1 * 1e3)[1]
            mol_s = got * ACTUAL_UNITS_M3_S[unit] * p1 * 1e3 / (z * R * t)
            for field, want in (("z", z), ("p1_kpa", p1), ("t1_k", t)):
                tally.compare("flow units basis", case, basis[field], want)
        q_nm3h = mol_s / MOL_PER_NM3 * 3600
        tally.compare("flow units", case, fluids_kv(gas, p1, frac * p1, t, xt, q_nm3h),
                      CV * KV_PER_CV)


# fluids' own iteration climbs to Kv from below and stops at a step under 1 %, which leaves
# it up to a few per cent short where the iteration converges slowly (small valves).
PIPING_FLUIDS_TOLERANCE = 0.05
PIPES_MM = [(50, 80, 100), (50, 50, 100), (50, 100, 50), (25, 100, 100), (100, 150, 150),
            (80, 80, 80), (15, 25, 40)]
LENGTH_FORMS = [(1, "mm"), (1 / 25.4, "in"), (1e-3, "m")]


def piped_factors(kv, d, d1, d2, xt):
    """Fp and xTP by fluids' helpers (d, D1, D2 in mm, as fluids hands them over)."""
    loss = loss_coefficient_piping(d, d1, d2)
    radicand = 1.0 + loss / N2 * (kv / d**2) ** 2
    if radicand <= 0:  # an outlet expander alone, and a Kv too large for the valve
        return None, None
    fp = 1.0 / math.sqrt(radicand)
    upstream = loss_coefficient_piping(d, d1)
    return fp, xt / fp**2 / (1 + xt * upstream / N5 * (kv / d**2) ** 2)


def piped_kv_converged(gas, p1, dp, t, xt, q_nm3h, pipes):
    """The Kv that fluids' piping step (with xTP in Y) returns unchanged, found by bisection
    (the plain repetition swings past it where an outlet expander alone makes Fp rise with
    Kv): (Kv, why not), why not 'reducers' when no Kv passes the flow, 'too large' when Fp
    loses its value first."""
    mw, gamma = GASES[gas][:2]
    z = peng_robinson(gas, t, p1 * 1e3)[1]
    fgamma, x = gamma / 1.40, dp / p1

    def step(c):
        fp, xtp = piped_factors(c, *pipes, xt)
        if fp is None:
            return None
        choked = is_choked_turbulent_g(x, fgamma, xTP=xtp)
        xe = fgamma * xtp if choked else x
        y = 2 / 3 if choked else 1 - x / (3 * fgamma * xtp)
        return q_nm3h / (N9 * fp * p1 * y) * math.sqrt(mw * t * z / xe)

    lo, hi = 0.0, step(0.0)
    while True:
        nxt = step(hi)
        if nxt is None:
            return None, "too large"
        if nxt <= hi:
            break
        if hi > 1e12:
            return None, "reducers"
        lo, hi = hi, 2 * hi
    for _ in range(2000):
        mid = (lo + hi) / 2
        if not lo < mid < hi:
            break
        if step(mid) > mid:
            lo = mid
        else:
            hi = mid
    return hi, ""


def piped_row(mode, gas, p1, t, xt, pipes, form, flow="", cv="", drop=""):
    scale, unit = form
    d, d1, d2 = (f"{v * scale!r}{unit}" for v in pipes)
    in_out = ["", d1, d2] if pipes[1] != pipes[2] else [d1, "", ""]
    return [mode, flow, cv, f'"{gas}"', repr(p1) + "kPa", drop, repr(t) + "K", repr(xt), d] + \
        in_out + [""]


def check_piping(tally):
    header = "mode,flow,cv,gas,inlet,drop,temp,xt,valve-size,pipe,pipe-in,pipe-out,tag\n"
    grid = list(itertools.product(["air", "methane", "carbon dioxide", "propane"],
                                  [600.0, 5000.0], [293.15, 350.0], [0.42, 0.7],
                                  [0.002, 0.05, 0.3, 0.6, 0.8], PIPES_MM))
    forms = [LENGTH_FORMS[i % 3] for i in range(len(grid))]
    rows = [piped_row("cv", g, p1, t, xt, pipes, form, flow=repr(FLOW_NM3H) + "Nm3/h",
                      drop=repr(f * p1) + "kPa")
            for (g, p1, t, xt, f, pipes), form in zip(grid, forms)]
    sized = []
    for case, r in zip(grid, run(rows, header)):
        gas, p1, t, xt, frac, pipes = case
        if tally.condensed("piped cv", case, r):
            continue
        want, why_not = piped_kv_converged(gas, p1, frac * p1, t, xt, FLOW_NM3H, pipes)
        if want is None:
            tally.cases["no Kv passes"] = tally.cases.get("no Kv passes", 0) + 1
            if r["iec"] is not None or why_not not in r["message"]:
                tally.failures.append(("piped cv", "no Kv passes, yet sized", case, r))
            continue
        if not tally.sized("piped cv", case, r):
            continue
        got = r["iec"]
        tally.compare("piped cv", case, got["kv"], want)
        fp, xtp = piped_factors(got["kv"], *pipes, xt)
        tally.compare("piped Fp xTP", case, got["fp"], fp)
        tally.compare("piped Fp xTP", case, got["xtp"], xtp)
        if pipes[0] == pipes[1] == pipes[2] and got["fp"] != 1.0:
            tally.failures.append(("piped", "Fp not 1 with pipes of the valve's size", case, r))
        sized.append((case, got))
    check_piping_fluids(sized, tally)
    check_piping_flow(sized, header, tally)


def check_piping_fluids(sized, tally):
    """fluids' own function where it must agree: choked by xT and by xTP (Y = 2/3 both)."""
    for case, got in sized:
        gas, p1, t, xt, frac, pipes = case
        fgamma = GASES[gas][1] / 1.40
        if pipes[0] == pipes[1] == pipes[2] or frac < fgamma * max(xt, got["xtp"]):
            continue
        mw, gamma = GASES[gas][:2]
        z = peng_robinson(gas, t, p1 * 1e3)[1]
        want = size_control_valve_g(T=t, MW=mw, mu=1e-9, gamma=gamma, Z=z, P1=p1 * 1e3,
                                    P2=(1 - frac) * p1 * 1e3, Q=FLOW_NM3H / 3600,
                                    D1=pipes[1] / 1e3, D2=pipes[2] / 1e3, d=pipes[0] / 1e3,
                                    xT=xt)
        rel = abs(got["kv"] - want) / want
        tally.cases["piped fluids"] = tally.cases.get("piped fluids", 0) + 1
        tally.worst["piped fluids"] = max(tally.worst.get("piped fluids", 0), rel)
        if not (rel <= PIPING_FLUIDS_TOLERANCE and want <= got["kv"] * (1 + 1e-12)):
            tally.failures.append(("piped fluids", case, got["kv"], want))


def check_piping_flow(sized, header, tally):
    """flow mode through the Kv found: the flow asked for comes back."""
    rows = [piped_row("flow", c[0], c[1], c[2], c[3], c[5], LENGTH_FORMS[i % 3],
                      cv=repr(got["kv"] / KV_PER_CV), drop=repr(c[4] * c[1]) + "kPa")
            for i, (c, got) in enumerate(sized)]
    for (case, got), r in zip(sized, run(rows, header)):
        if not tally.sized("piped flow", case, r):
            continue
        q = r["iec"]["result"] * 60 * MOL_PER_SCF / MOL_PER_NM3
        tally.compare("piped flow", case, q, FLOW_NM3H)


def main():
    grid = list(itertools.product(GASES, INLETS_KPA, TEMPS_K, XTS, DROPS))
    tally = Tally()
    for check in (check_cv, check_flow, check_drop):
        check(grid, tally)
    check_forms(tally)
    check_flow_units(tally)
    check_piping(tally)
    for mode in ("cv", "flow", "drop", "forms", "flow units", "flow units basis", "piped cv",
                 "piped Fp xTP", "piped flow"):
        print(f"{mode}: {tally.cases.get(mode, 0)} cases sized, largest difference "
              f"{tally.worst.get(mode, 0):.2e} relative; {tally.refused.get(mode, 0)} condensed "
              "states refused")
    print(f"piped fluids: {tally.cases.get('piped fluids', 0)} choked cases against "
          f"size_control_valve_g itself, largest difference "
          f"{tally.worst.get('piped fluids', 0):.2e} relative (its iteration stops at 1 %); "
          f"{tally.cases.get('no Kv passes', 0)} piped cases with no Kv refused")
    for f in tally.failures[:20]:
        print("DIFFERS:", f)
    sys.exit(1 if tally.failures else 0)


if __name__ == "__main__":
    main()
