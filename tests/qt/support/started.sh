# Sourced by the desktop-session harnesses (atspi, orca, xkeys): the processes a harness starts
# go into `started`, and `stop_started` ends them in reverse order. Each is asked to stop first;
# whatever is left after two seconds is ended for good, so a harness never hangs on its way out.
started=()
stop_started() {
  local i p alive
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  for _ in $(seq 1 20); do
    alive=0
    for p in "${started[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive -eq 0 ] && break
    sleep 0.1
  done
  for p in "${started[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
}
