# Sourced by the screenshot scripts: a private headless X display at 96 pixels per inch (the
# window's layout is drawn for it and is shown unscaled), and a still picture of one window on it.
#   start_private_display      starts Xvfb and exports DISPLAY
#   stop_private_display       ends it; call it from the caller's clean-up, after its programs
#   shoot_when_still WID OUT   presses Enter in the window, waits until its pixels have changed and
#                              then hold still, and writes them to OUT
#   write_window WID OUT       writes the window's pixels to OUT as they are
#   show_linux_program NAME    starts $PROGRAM (under $RUNNER, if set) on a private display of its
#                              own, ended with it on exit, and sets app (its pid) and wid (its
#                              window); NAME is the caller's, for its messages

private_display_dir="" private_display_pid=""

start_private_display() {
  private_display_dir=$(mktemp -d)
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
    5>"$private_display_dir/display" 2>"$private_display_dir/xvfb.log" &
  private_display_pid=$!
  for _ in $(seq 100); do [ -s "$private_display_dir/display" ] && break; sleep 0.05; done
  [ -s "$private_display_dir/display" ] ||
    { echo "$(basename "$0"): Xvfb did not start: $(cat "$private_display_dir/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$private_display_dir/display")"
}

stop_private_display() {
  if [ -n "$private_display_pid" ]; then
    kill "$private_display_pid" 2>/dev/null
    wait "$private_display_pid" 2>/dev/null
  fi
  [ -z "$private_display_dir" ] || rm -rf "$private_display_dir"
}

shoot_when_still() {
  local wid=$1 out=$2 before now next
  pixels() { import -window "$wid" rgb:- | md5sum; }
  sleep 0.5
  before=$(pixels)
  xdotool windowfocus --sync "$wid"
  xdotool key Return
  now=$before
  for _ in $(seq 100); do
    sleep 0.1
    now=$(pixels)
    [ "$now" != "$before" ] && break
  done
  [ "$now" != "$before" ] || { echo "$(basename "$0"): Enter changed nothing in the window" >&2; return 1; }
  for _ in $(seq 20); do
    sleep 0.2
    next=$(pixels)
    [ "$next" = "$now" ] && break
    now=$next
  done
  write_window "$wid" "$out"
}

write_window() {
  mkdir -p "$(dirname "$2")"
  # No time stamps in the file, so that a shot of an unchanged window is an unchanged file.
  import -window "$1" -strip -define png:exclude-chunks=date,time "$2"
}

app="" wid=""
show_linux_program() {
  trap private_program_cleanup EXIT
  start_private_display
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  ${RUNNER:-} "$PROGRAM" &
  app=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$wid" ] || { echo "$1: the program showed no window" >&2; exit 1; }
}

private_program_cleanup() {
  # The program goes first, so that it does not see its display vanish.
  if [ -n "$app" ]; then kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; fi
  stop_private_display
}
