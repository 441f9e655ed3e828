#!/bin/sh
# Instructions per row of brevanto-size --csv FILE, file to file, counted by callgrind: a
# figure that does not depend on the machine's load (the rows/s of brevanto_size_bench do).
# 20,000 rows in the window's units and 20,000 varied rows (units, gases, Peng-Robinson), each
# with the design method alone and with the cross-check.
#
#   bench/size_instructions.sh BREVANTO_SIZE [ROWS]
set -eu
size=$1
rows=${2:-20000}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "size_instructions: valgrind is not installed; skipped"
  exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 - "$dir" "$rows" <<'PY'
import random, sys
out, n = sys.argv[1], int(sys.argv[2])
random.seed(11)
with open(f"{out}/window-units.csv", "w") as f:
    f.write("tag,mode,flow,cv,sg,inlet,drop,temp\n")
    for i in range(n):
        p = random.uniform(5, 1500); d = random.uniform(0.01, 0.7) * (p + 14.696)
        q = random.uniform(5, 5000); c = random.uniform(0.2, 200)
        g = random.uniform(0.1, 2.5); t = random.uniform(-40, 600)
        d = d if d < p else p / 2
        f.write([f"V{i},cv,{q:.2f},,{g:.2f},{p:.2f},{d:.2f},{t:.2f}\n",
                 f"V{i},flow,,{c:.2f},{g:.2f},{p:.2f},{d:.2f},{t:.2f}\n",
                 f"V{i},drop,{q:.2f},{c:.2f},{g:.2f},{p:.2f},,{t:.2f}\n"][i % 3])
random.seed(12)
gases = ["air", "methane", "nitrogen", "natural gas", "co2", "hydrogen", "ethane", ""]
units = ["scfm", "Nm3/h", "lpm", "Sm3/h", "kg/h", "Am3/h", "MMSCFD", "lb/h"]
styles = ["globe", "ball", "butterfly", ""]
u = random.random
with open(f"{out}/varied.csv", "w") as f:
    f.write("tag,mode,flow,cv,gas,sg,inlet,drop,outlet,temp,xt,style\n")
    for i in range(n):
        gas = gases[i % 8]; bar = 2 + 60 * u(); frac = 0.02 + 0.6 * u(); kelvin = 280 + 150 * u()
        mode = i % 3; flow = cv = drop = outlet = ""
        if mode != 1: flow = f"{10 + 2000 * u():.3f}{units[(i // 3) % 8]}"
        if mode != 0: cv = f"{1 + 100 * u():.2f}"
        inlet = f"{bar:.3f}barg" if i % 4 == 0 else f"{bar * 100:.2f}kPa"
        if mode != 2:
            if i % 5 == 0: outlet = f"{bar * (1 - frac):.3f}bara"
            elif i % 5 == 1: drop = f"{frac * 100:.2f}%"
            else: drop = f"{bar * 100 * frac * 0.9:.3f}kPa"
        temp = f"{kelvin - 273.15:.2f}C" if i % 2 else f"{kelvin:.2f}K"
        style = styles[(i // 7) % 4]
        f.write(f"V{i},{['cv', 'flow', 'drop'][mode]},{flow},{cv},{gas},"
                f"{'' if gas else '0.75'},{inlet},{drop},{outlet},{temp},"
                f"{'' if style else '0.6'},{style}\n")
PY
for set in window-units varied; do
  for method in design both; do
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg" "$size" --csv "$dir/$set.csv" \
      --method "$method" > "$dir/out.csv" 2> "$dir/vg.log" || [ $? -eq 1 ]
    refs=$(sed -n 's/.*refs: *//p' "$dir/vg.log" | tr -d ,)
    echo "instructions per row, $set --method $method: $((refs / rows))"
  done
done
