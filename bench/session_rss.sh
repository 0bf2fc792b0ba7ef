#!/usr/bin/env bash
# Peak resident memory of the runner through a whole autoplayed session of
# 20 levels from a first start (headless, seeded), measured by GNU time:
#   bash bench/session_rss.sh [--runner PATH] [--check]
# --check fails when the peak is more than 10 % over the figure recorded in
# bench/budgets.txt, and says so when it is over the budget (50 MB): the
# budget is this machine's, the figure the one to hold. Exit 77 (a skip for ctest)
# when GNU time is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$root/build/default/desktop/tiletray
budgets=$root/bench/budgets.txt
check=no
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=yes ;;
    --runner) runner=$2; shift ;;
    *) echo "usage: session_rss.sh [--runner PATH] [--check]" >&2; exit 2 ;;
  esac
  shift
done
if [ ! -x /usr/bin/time ]; then
  echo "skipped: session_rss.sh needs GNU time at /usr/bin/time (tools/setup-deps.sh installs it)"
  exit 77
fi
[ -x "$runner" ] || { echo "session_rss.sh: $runner is not built"; exit 1; }

levels=20
budget_kb=$(( 50 * 1024 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! SDL_AUDIODRIVER=dummy TZ=UTC /usr/bin/time -f '%M' -o "$work/peak" \
    "$runner" --headless --autoplay --levels "$levels" --frames 400000 --seed 1 --no-audio --save-dir "$work/save" >"$work/out" 2>&1; then
  tail -n 20 "$work/out"
  echo "session_rss.sh: the session failed"
  exit 1
fi
peak=$(tail -n 1 "$work/peak")
summary=$(grep '^tiletray: frames' "$work/out" | tail -n 1 || true)
echo "rss: $peak kB peak through $levels levels (${summary:-no summary line})"
[ "$check" = yes ] || exit 0

failed=0
if [ "$peak" -gt "$budget_kb" ]; then
  echo "rss: over the budget: $peak kB against $budget_kb kB"
fi
figure=$(awk '$1 == "rss" { print $2; exit }' "$budgets")
if [ -z "$figure" ]; then
  echo "rss: no figure in $budgets"
  failed=1
elif [ "$peak" -gt $(( figure + figure / 10 )) ]; then
  echo "rss: FAILED: $peak kB is more than 10 % over the recorded $figure kB"
  failed=1
fi
exit "$failed"
