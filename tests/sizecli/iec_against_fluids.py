#!/usr/bin/env python3
"""brevanto-size's IEC 60534-2-1 gas sizing against python3-fluids, an independent
implementation (fluids.control_valve.size_control_valve_g), over a grid of gases, inlet
pressures, drops from 1 % to 80 %, temperatures and xT, in all three modes.

  iec_against_fluids.py BREVANTO_SIZE

Exits 77 (skipped) when fluids cannot be imported, 1 when a case differs by more than 0.01 %.
"""
import itertools
import json
import subprocess
import sys

try:
    from fluids.control_valve import size_control_valve_g
except ImportError as e:
    print(f"SKIPPED: python3-fluids is not available ({e}); install it with "
          "'apt-get install python3-fluids' to run this check")
    sys.exit(77)

TOLERANCE = 1e-4  # 0.01 %
KPA_PER_PSI = 0.45359237 * 9.80665 / 0.0254**2 / 1000
# Normal m3 (0 C, 101.325 kPa) per standard ft3 (60 F, 14.696 psia), by definition.
NM3_PER_SCF = 0.3048**3 * (14.696 * KPA_PER_PSI / 101.325) * (273.15 / (519.67 * 5 / 9))
KV_PER_CV = 0.865
VISCOSITY = 1.8e-5  # Pa s; unused without pipe diameters (no Reynolds correction)

GASES = {"air": (28.96442, 1.4), "methane": (16.043, 1.304), "carbon dioxide": (44.010, 1.289),
         "hydrogen": (2.016, 1.405), "helium": (4.003, 1.667), "propane": (44.097, 1.130)}
INLETS_KPA = [600.0, 1500.0, 5000.0, 20000.0]
TEMPS_K = [250.0, 293.15, 350.0, 450.0]
XTS = [0.2, 0.42, 0.7, 0.84]
DROPS = [0.01, 0.05, 0.1, 0.2, 0.4, 0.6, 0.8]
FLOW_NM3H = 1000.0
CV = 12.5


def run(rows):
    header = "mode,flow,cv,gas,inlet,drop,temp,xt,tag\n"
    text = header + "".join(",".join(r) + "\n" for r in rows)
    done = subprocess.run([sys.argv[1], "--csv", "-", "--method", "iec", "--json"], input=text,
                          capture_output=True, text=True, check=False)
    if done.returncode not in (0, 1):
        sys.exit(f"brevanto-size failed ({done.returncode}): {done.stderr}")
    return [json.loads(line) for line in done.stdout.splitlines()]


def fluids_kv(gas, p1, dp, t, z, xt, q_nm3h):
    mw, gamma = GASES[gas]
    return size_control_valve_g(T=t, MW=mw, mu=VISCOSITY, gamma=gamma, Z=z, P1=p1 * 1e3,
                                P2=(p1 - dp) * 1e3, Q=q_nm3h / 3600, xT=xt)


def main():
    grid = list(itertools.product(GASES, INLETS_KPA, TEMPS_K, XTS, DROPS))
    worst = {}
    failures = []
    for mode in ("cv", "flow", "drop"):
        rows = []
        for gas, p1, t, xt, frac in grid:
            dp = "" if mode == "drop" else repr(frac * p1) + "kPa"
            flow = "" if mode == "flow" else repr(FLOW_NM3H) + "Nm3/h"
            cv = "" if mode == "cv" else repr(CV)
            rows.append([mode, flow, cv, f'"{gas}"', repr(p1) + "kPa", dp, repr(t) + "K",
                         repr(xt), ""])
        results = run(rows) if mode != "drop" else None
        if mode == "drop":
            # The drop that passes the flow: find flows that need each fraction with fluids'
            # own Kv at CV, then ask brevanto-size for the drop.
            rows, wanted = [], []
            for gas, p1, t, xt, frac in grid:
                mw, gamma = GASES[gas]
                if frac >= gamma / 1.4 * xt:
                    continue  # choked: every larger drop passes the same flow
                wanted.append((gas, p1, t, xt, frac))
                rows.append(["drop", "", repr(CV), f'"{gas}"', repr(p1) + "kPa", "",
                             repr(t) + "K", repr(xt), ""])
            # First learn Z per case (it depends only on gas, p1 and t) from a cv run.
            zrun = run([["cv", repr(FLOW_NM3H) + "Nm3/h", "", f'"{g}"', repr(p1) + "kPa",
                         repr(f * p1) + "kPa", repr(t) + "K", repr(xt), ""]
                        for g, p1, t, xt, f in wanted])
            for i, (case, r) in enumerate(zip(wanted, zrun)):
                gas, p1, t, xt, frac = case
                z = r["iec"]["z"]
                # flow that CV passes at this drop, by fluids: Kv scales with the flow
                kv1 = fluids_kv(gas, p1, frac * p1, t, z, xt, 1.0)
                q = CV * KV_PER_CV / kv1
                rows[i][1] = repr(q) + "Nm3/h"
            results = run(rows)
            for case, r in zip(wanted, results):
                gas, p1, t, xt, frac = case
                if r["iec"] is None:
                    failures.append((mode, case, r))
                    continue
                got = r["iec"]["result"] * KPA_PER_PSI
                rel = abs(got - frac * p1) / (frac * p1)
                worst[mode] = max(worst.get(mode, 0), rel)
                if rel > TOLERANCE:
                    failures.append((mode, case, got, frac * p1))
            print(f"{mode}: {len(wanted)} cases, largest difference {worst[mode] * 100:.2e} %")
            continue
        for case, r in zip(grid, results):
            gas, p1, t, xt, frac = case
            if r["iec"] is None:
                failures.append((mode, case, r))
                continue
            z = r["iec"]["z"]
            if mode == "cv":
                got = r["iec"]["kv"]
                want = fluids_kv(gas, p1, frac * p1, t, z, xt, FLOW_NM3H)
            else:  # flow: fluids must size the flow found back to the CV given
                q = r["iec"]["result"] * 60 * NM3_PER_SCF
                got = fluids_kv(gas, p1, frac * p1, t, z, xt, q)
                want = CV * KV_PER_CV
            rel = abs(got - want) / want
            worst[mode] = max(worst.get(mode, 0), rel)
            if rel > TOLERANCE:
                failures.append((mode, case, got, want))
        print(f"{mode}: {len(grid)} cases, largest difference {worst[mode] * 100:.2e} %")
    for f in failures[:20]:
        print("DIFFERS:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
