# shellcheck shell=bash
# Sourced by the scripts that read a program's screen through tmux (they
# define tm, their tmux command with its own server):
#   pane_style_at TARGET ROW TEXT
# prints the colours in force at the first character of TEXT on ROW (1-based)
# of the pane TARGET, as "fg bg reverse", from the SGR sequences that tmux
# gives for the row; "MISSING" when the row does not hold TEXT.
#   await_pane_title TARGET TITLE
# waits up to 10 s for the title of the pane TARGET to be TITLE; where it never
# is, prints the title it has and fails.
pane_style_at() {
  tm capture-pane -p -e -S $(($2 - 1)) -E $(($2 - 1)) -t "$1" | awk -v text="$3" '
    {
      line = $0; i = index(line, text)
      if (!i) { print "MISSING"; exit }
      line = substr(line, 1, i - 1); fg = "d"; bg = "d"; rev = 0
      while (match(line, /\033\[[0-9;]*m/)) {
        n = split(substr(line, RSTART + 2, RLENGTH - 3), p, ";")
        for (k = 1; k <= n; k++) {
          c = p[k] + 0
          if (c == 0) { fg = "d"; bg = "d"; rev = 0 }
          else if (c == 7) rev = 1
          else if (c == 27) rev = 0
          else if (c == 38 || c == 48) {
            if (p[k + 1] == 5) { v = "i" p[k + 2]; k += 2 } else { v = "rgb" p[k + 2] "," p[k + 3] "," p[k + 4]; k += 4 }
            if (c == 38) fg = v; else bg = v
          }
          else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = c
          else if (c == 39) fg = "d"
          else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) bg = c
          else if (c == 49) bg = "d"
        }
        line = substr(line, RSTART + RLENGTH)
      }
      print fg, bg, rev
    }'
}

await_pane_title() {
  local title
  for _ in $(seq 100); do
    title=$(tm display-message -p -t "$1" '#{pane_title}')
    [ "$title" = "$2" ] && return 0
    sleep 0.1
  done
  echo "$title"
  return 1
}
