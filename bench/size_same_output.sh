#!/bin/sh
# Two builds of brevanto-size must write the same bytes: for work on its speed, the old binary
# against the new one over the bench's kinds of file (the window's units, varied rows, awkward
# rows, a ';' file with decimal commas), each with every method, JSON, echo and --units si.
# Prints the first difference and exits 1 when any output or exit status differs.
#
#   bench/size_same_output.sh OLD_BREVANTO_SIZE NEW_BREVANTO_SIZE [ROWS]
set -eu
old=$1
new=$2
rows=${3:-20000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 - "$dir" "$rows" <<'PY'
import random, sys
out, n = sys.argv[1], int(sys.argv[2])
random.seed(21)
u = random.random
with open(f"{out}/window-units.csv", "w") as f:
    f.write("tag,mode,flow,cv,sg,inlet,drop,temp\n")
    for i in range(n):
        p = 5 + 1495 * u(); d = (0.01 + 0.69 * u()) * (p + 14.696)
        q = 5 + 4995 * u(); c = 0.2 + 200 * u(); g = 0.1 + 2.4 * u(); t = -40 + 640 * u()
        d = d if d < p else p / 2
        f.write([f"V{i},cv,{q:.2f},,{g:.2f},{p:.2f},{d:.2f},{t:.2f}\n",
                 f"V{i},flow,,{c:.2f},{g:.2f},{p:.2f},{d:.2f},{t:.2f}\n",
                 f"V{i},drop,{q:.2f},{c:.2f},{g:.2f},{p:.2f},,{t:.2f}\n"][i % 3])
gases = ["air", "methane", "nitrogen", "natural gas", "co2", "hydrogen", "ethane", "", "propane",
         "Butane", " argon "]
units = ["scfm", "Nm3/h", "lpm", "Sm3/h", "kg/h", "Am3/h", "MMSCFD", "lb/h", "kg/s", "acfm", ""]
styles = ["globe", "ball", "butterfly", ""]
with open(f"{out}/varied.csv", "w") as f:
    f.write("tag,mode,flow,cv,gas,sg,inlet,drop,outlet,temp,xt,style,flow_unit\n")
    for i in range(n):
        gas = gases[i % len(gases)]; bar = 0.5 + 80 * u(); frac = 0.005 + 0.9 * u()
        kelvin = 230 + 300 * u(); mode = i % 3; flow = cv = drop = outlet = ""
        if mode != 1: flow = f"{10 + 2000 * u():.{i % 5}f}{units[(i // 3) % len(units)]}"
        if mode != 0: cv = f"{0.1 + 300 * u():.{i % 4}f}"
        inlet = [f"{bar:.3f}barg", f"{bar * 100:.2f}kPa", f"{bar * 14.5:.1f}", f"{bar / 10:.4f}MPa",
                 f"{bar:.2f} atm"][i % 5]
        if mode != 2:
            if i % 5 == 0: outlet = f"{bar * (1 - frac):.3f}bara"
            elif i % 5 == 1: drop = f"{frac * 100:.2f}%"
            elif i % 5 == 2: drop = f"{bar * 14.5 * frac:.2f}"
            else: drop = f"{bar * 100 * frac * 0.9:.3f}kPa"
        temp = [f"{kelvin - 273.15:.2f}C", f"{kelvin:.2f}K", f"{kelvin * 1.8 - 459.67:.1f}",
                f"{kelvin * 1.8:.1f}R"][i % 4]
        style = styles[(i // 7) % 4]
        fu = ["", "", "kg/h", "Am3/h", "Nm3/h"][i % 5] if mode == 1 else ""
        f.write(f"V{i},{['cv', 'flow', 'drop'][mode]},{flow},{cv},{gas},"
                f"{'' if gas.strip() else f'{0.2 + 2 * u():.3f}'},{inlet},{drop},{outlet},{temp},"
                f"{'' if style else f'{0.1 + 0.9 * u():.2f}'},{style},{fu}\n")
awkward = [
    'a,cv,100,,1,100,10,70', '"quoted, tag",flow,,5,0.6,100,10,70', '"q""uote",drop,100,5,1,100,,70',
    'b,cv,"20,,1,100,10,70', 'c,cv,100,,1,100,10', 'd,cv,100,,1,100,10,70,extra', '   ',
    'e,CV,100,,1,100,10,70', 'f,, 100 ,,1,100,10,70', 'g,cv,abc,,1,100,10,70', 'h,cv,nan,,1,100,10,70',
    'i,cv,inf,,1,100,10,70', 'j,cv,0x10,,1,100,10,70', 'k,cv,1e3,,1,100,10,70', 'l,cv,5E,,1,100,10,70',
    'm,cv,100,,1,100,200,70', 'n,cv,100,,1,100,99,70', 'o,flow,,5,1,100,60,70', 'p,drop,100,5,1,100,,70',
    'q,drop,1e9,0.001,1,100,,70', 'r,cv,-100,,1,100,10,70', 's,cv,100,,0,100,10,70',
    't,cv,100,,1,0,10,70', 'u,cv,100,,1,100,0,70', 'v,cv,100,,1,100,10,-500', '\xff\xfebad,cv,100,,1,100,10,70',
    'caf\xc3\xa9,cv,100,,1,100,10,70', 'w,cv,100scfm,,1,100psig,10psi,70F', 'x,cv,1.5e-300,,1,100,10,70',
    'y,cv,12345678901234567890,,1,100,10,70', 'z,cv,0.1,,1,14.7,0.01,70', 'aa,cv,100,,1,100,10%,70',
    'ab,flow,,5,1,100,50%,70', 'ac,flow,,5,1,100,50.004%,70', 'ad,cv,100,,1,100,10,70\r', '',
    'ae,cv,100,,1,100,10,"70"', 'af,cv,100,,1,100,10,70 ', 'ag,pd,100,5,1,100,,70', 'ah,cv,1,,1,3000,2000,70',
]
with open(f"{out}/awkward.csv", "w", newline="", encoding="latin-1") as f:
    f.write("tag,mode,flow,cv,sg,inlet,drop,temp\r\n")
    for i in range(max(1, n // 200)):
        for row in awkward: f.write(row + ("\r\n" if i % 2 else "\n"))
    f.write("last,cv,100,,1,100,10,70")
with open(f"{out}/semicolon.csv", "w") as f:
    f.write("tag;mode;flow [Nm3/h];cv;gas;inlet [barg];drop [bar];temp [C];style\n")
    for i in range(n):
        bar = 1 + 40 * u(); mode = i % 3
        flow = f"{5 + 3000 * u():.2f}".replace(".", ",") if mode != 1 else ""
        cv = f"{1 + 100 * u():.1f}".replace(".", ",") if mode != 0 else ""
        drop = f"{bar * 0.5 * u():.3f}".replace(".", ",") if mode != 2 else ""
        f.write(f"\"T;{i}\";{['cv', 'flow', 'drop'][mode]};{flow};{cv};{gases[i % 8]};"
                f"{bar:.2f}".replace(".", ",") + f";{drop};{-20 + 100 * u():.1f};{styles[i % 4]}\n".replace(".", ","))
PY
status=0
for file in window-units varied awkward semicolon; do
  for opts in "--method design" "--method iec" "--method both" "--method both --json" \
              "--method both --echo" "--method both --units si" "--method design --json --echo" \
              "--method iec --units us"; do
    # shellcheck disable=SC2086
    "$old" --csv "$dir/$file.csv" $opts > "$dir/old.out" 2> "$dir/old.err" && o=0 || o=$?
    # shellcheck disable=SC2086
    "$new" --csv "$dir/$file.csv" $opts > "$dir/new.out" 2> "$dir/new.err" && n=0 || n=$?
    if [ "$o" != "$n" ] || ! cmp -s "$dir/old.out" "$dir/new.out" ||
       ! cmp -s "$dir/old.err" "$dir/new.err"; then
      echo "DIFFERENT: $file $opts (exit $o / $n)"
      diff "$dir/old.out" "$dir/new.out" | head -6
      diff "$dir/old.err" "$dir/new.err" | head -4
      status=1
    else
      echo "same: $file $opts ($(wc -l < "$dir/new.out") lines, exit $n)"
    fi
  done
done
exit $status
