#!/usr/bin/env python3
"""The cost of one call of python3-fluids' size_control_valve_g, for comparison with
brevanto-size's IEC equation (bench/size_bench.cpp)."""
import sys
import time
import timeit

try:
    from fluids.control_valve import size_control_valve_g
except ImportError as e:
    print(f"python3-fluids not available ({e}); no comparison")
    sys.exit(0)

CALLS = 200000
seconds = min(timeit.repeat(
    "size_control_valve_g(T=293.15, MW=28.96, mu=1.8e-5, gamma=1.4, Z=1, P1=7e5, P2=6e5,"
    " Q=0.03, xT=0.7)", globals=globals(), number=CALLS, repeat=3, timer=time.process_time))
print(f"python3-fluids size_control_valve_g {seconds / CALLS * 1e9:7.1f} ns/call (CPU time)")
