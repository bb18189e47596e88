#!/usr/bin/env bash
# The velorin executable's command-line behaviour, one case per ctest test:
#     cli.sh CASE PATH-TO-VELORIN
# Every run gets a fresh VELORIN_HOME and runs headless on SDL's offscreen
# driver unless the case says otherwise.
set -euo pipefail
case=$1
velorin=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export VELORIN_HOME="$work/home" SDL_VIDEODRIVER=offscreen
# Scale 1 draws a quarter of the pixels, and the software rasteriser's
# drawing is most of a headless run's time; touch scripts speak in points,
# so they play alike at either scale. The in-process drawing tests and the
# snapshot test cover scale 2.
export VELORIN_SCALE=1
unset VELORIN_DEVICE

fail() {
  echo "FAIL ($case): $*" >&2
  echo "--- standard output:" >&2; cat "$work/out" >&2 || true
  echo "--- standard error:" >&2; cat "$work/err" >&2 || true
  exit 1
}

# expect STATUS PATTERN ARGS...: velorin ARGS must exit with STATUS; a
# failing run must say why in exactly one line on standard error matching
# PATTERN, a successful one must print PATTERN on standard output.
expect() {
  local want=$1 pattern=$2 status=0
  shift 2
  "$velorin" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" -eq "$want" ] || fail "velorin $* exited with $status, not $want"
  if [ "$want" -eq 0 ]; then
    grep -Eq -- "$pattern" "$work/out" || fail "velorin $*: no '$pattern' on standard output"
  else
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "velorin $*: not one line on standard error"
    grep -Eq -- "$pattern" "$work/err" || fail "velorin $*: no '$pattern' on standard error"
  fi
}

# Points every server at a closed loopback port, so that each request is
# refused at once.
refuse_servers() {
  for server in GameServer RewardHost StatisticsServer AdServer SwitchingServer \
      AccountServer CrossPromotionServer WeiboGameHost WeiboApiHost; do
    export "VELORIN_SETTING_$server=http://127.0.0.1:9"
  done
}

# Sends a signal once velorin has its handler for it (so the signal cannot
# meet the default action), and wants an orderly end: status 0, frames told.
stopped_by() {
  local signal=$1 bit status=0
  bit=$(( 1 << ($(kill -l "$signal") - 1) ))
  "$velorin" --headless >"$work/out" 2>"$work/err" </dev/null &
  local pid=$!
  for _ in $(seq 1 1200); do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    (( 16#${caught:-0} & bit )) && break
    sleep 0.05
  done
  kill -s "$signal" "$pid"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status, not 0"
  grep -Eq '^frames: [0-9]+$' "$work/out" || fail "SIG$signal: no frame count"
}


# The frame a run's --open view came up at, from its line on standard error.
opened_frame() {
  sed -n "s/^velorin: opened .* at frame \([0-9]*\)$/\1/p" "$work/err"
}

# end_with VIEW FRAMES [ARGS...]: the run ends at the end of FRAMES with the
# view open, through the application's own teardown: status 0 (the leak
# checker of the sanitizer build fails the run on anything left), the view
# up before the end, and nothing asserted.
end_with() {
  local view=$1 frames=$2
  shift 2
  expect 0 "^frames: $frames$" --headless --frames "$frames" --seed 7 --open "$view" "$@"
  was_up "$view"
}

# was_up VIEW: the run just made had the view up and asserted nothing.
was_up() {
  grep -q "^velorin: opened $1 at frame" "$work/err" || fail "$1: not opened"
  if grep -q 'Assert error' "$work/err"; then fail "$1: an assertion was reported"; fi
}

# signalled_with VIEW [ARGS...]: SIGTERM once the view is up (its line on
# standard error), on the real-time clock a window run has; the run ends in
# order with status 0.
signalled_with() {
  local view=$1 status=0
  shift
  "$velorin" --headless --open "$view" "$@" >"$work/out" 2>"$work/err" </dev/null &
  local pid=$!
  for _ in $(seq 1 2400); do
    grep -q "^velorin: opened $view at frame" "$work/err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  grep -q "^velorin: opened $view at frame" "$work/err" || { kill -KILL "$pid"; fail "$view: not opened"; }
  kill -s TERM "$pid"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$view: SIGTERM: exit status $status, not 0"
  grep -Eq '^frames: [0-9]+$' "$work/out" || fail "$view: SIGTERM: no frame count"
}

case $case in
help)
  expect 0 'TIME PHASE ID X Y' --help
  for text in --headless --frames --seed --summary --stage --open 'the goods shop' 'harness option' began 'moved, ended or cancelled' \
      'TIME key back' 'back key \(Escape\)' 'shrunk to fit' VELORIN_DEVICE; do
    grep -Eq -- "$text" "$work/out" || fail "--help does not mention '$text'"
  done
  ;;
bad-frames)
  for value in 99999999999999999999999 18446744073709551616 0 -1 12x ''; do
    expect 2 "'$value' for --frames \(a whole number from 1 to 18446744073709551615\)" --headless --frames "$value"
  done
  expect 2 "--frames needs a value" --headless --frames
  ;;
bad-values)
  expect 2 "'watch' for --device \(phone or tablet\)" --headless --device watch
  expect 2 "'3' for --scale \(1 or 2\)" --headless --scale 3
  expect 2 "unknown option '--fast'" --headless --fast
  VELORIN_DEVICE=fridge expect 2 "'fridge' for VELORIN_DEVICE \(phone or tablet\)" --headless --frames 1
  VELORIN_SCALE=3 expect 2 "'3' for VELORIN_SCALE \(1 or 2\)" --headless --frames 1
  ;;
bad-touch-script)
  mkdir -p "$work/folder"
  printf '0.5 began 1 240 160\n0.4 ended 1 240 160\n' >"$work/back.touches"
  expect 2 "touch script $work/missing: cannot be read: No such file" --headless --frames 1 --touch-script "$work/missing"
  expect 2 "touch script $work/folder: cannot be read: it is a folder" --headless --frames 1 --touch-script "$work/folder"
  expect 2 "touch script $work/back.touches line 2: the time goes back" \
    --headless --frames 1 --touch-script "$work/back.touches"
  printf '# a tap\n0.02 began 1 240 160\n0.05 ended 1 240 160\n' >"$work/tap.touches"
  expect 0 '^frames: 5$' --headless --frames 5 --touch-script "$work/tap.touches"
  ;;
bad-snapshot)
  mkdir -p "$work/folder"
  expect 2 "'$work/folder' for --snapshot \(a PNG file in an existing folder\): it is a folder" \
    --headless --frames 1 --snapshot "$work/folder"
  expect 2 "its folder does not exist" --headless --frames 1 --snapshot "$work/none/last.png"
  # A read-only file is refused before the run and left as it was.
  printf 'precious' >"$work/keep.png"
  chmod 0444 "$work/keep.png"
  expect 1 "cannot write the snapshot to $work/keep.png: it is read-only" \
    --headless --frames 2 --snapshot "$work/keep.png"
  [ "$(cat "$work/keep.png")" = precious ] || fail "the read-only snapshot file was changed"
  # The next option is not a file name.
  expect 2 "--snapshot needs a value, not the option '--headless'" --frames 1 --snapshot --headless
  expect 2 "--touch-script needs a value, not the option '--frames'" --headless --touch-script --frames 1
  ;;
bad-bundle)
  # Without its resources the run stops at once, naming the folder.
  mkdir -p "$work/empty"
  VELORIN_BUNDLE="$work/none" expect 1 "resource bundle $work/none: no such folder" --headless --frames 1
  VELORIN_BUNDLE="$work/empty" expect 1 "resource bundle $work/empty: not a resource bundle" --headless --frames 1
  ;;
muted)
  # No sound device (ALSA with no device configured): the sound libraries
  # print nothing of their own, and one line of the game's says it runs muted.
  : >"$work/alsa.conf"
  ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$work/alsa.conf" expect 0 '^frames: 30$' --headless --frames 30 --stage 1
  [ "$(grep -c 'runs muted' "$work/err")" -eq 1 ] || fail "not one line saying the game runs muted"
  if grep -v '^velorin: ' "$work/err" | grep -q .; then fail "lines that are not the game's own"; fi
  ;;
unwritable-home)
  # A home that cannot be made, even by root (a file stands where a folder
  # of it would be): one line says progress cannot be saved, the player
  # starts as a new one, and the seed plays as in a writable home.
  : >"$work/file"
  VELORIN_HOME="$work/file/home" expect 0 '^state: scene=1 coins=200 ' \
    --headless --frames 600 --seed 5 --stage 1 --summary
  [ "$(grep -c 'progress cannot be saved' "$work/err")" -eq 1 ] || fail "not one line saying progress cannot be saved"
  unwritable=$(grep '^state:' "$work/out")
  case "$unwritable" in *" saved=none") ;; *) fail "a home without a store tells of a saved record" ;; esac
  expect 0 '^state:' --headless --frames 600 --seed 5 --stage 1 --summary
  [ "$(grep '^state:' "$work/out" | sed 's/ saved=.*//')" = "${unwritable% saved=*}" ] \
    || fail "the seed plays otherwise in a writable home"
  ;;
seed-summary)
  for value in 4294967296 -1 12x ''; do
    expect 2 "'$value' for --seed \(a whole number from 0 to 4294967295\)" --headless --frames 1 --seed "$value"
  done
  expect 2 "--seed needs a value" --headless --frames 1 --seed
  # Without a game scene the state is the empty field.
  expect 0 '^state: scene=0 coins=[0-9]+ fish=0 bullets=0 nets=0 saved=([0-9]+|none)$' \
    --headless --frames 3 --seed 0 --summary
  expect 0 '^frames: 3$' --headless --frames 3 --seed 4294967295
  if grep -q '^state:' "$work/out"; then fail "a state line without --summary"; fi
  ;;
stage)
  for value in 0 4 -1 x ''; do
    expect 2 "'$value' for --stage \(1, 2 or 3\)" --headless --frames 1 --stage "$value"
  done
  # A stage is entered through the loading scene: a few frames in, no game
  # scene is shown yet.
  expect 0 '^state: scene=0 ' --headless --frames 5 --seed 5 --stage 1 --summary
  # Ten seconds of each stage from the start, in its game scene, the daily
  # board closed: the first two waves have put fish on the field.
  close="$(cd "$(dirname "$0")" && pwd)/close-daily-board.touches"
  for stage in 1 2 3; do
    expect 0 '^state: scene=1 coins=[0-9]+ fish=[1-9]' --headless --frames 600 --seed 5 --stage "$stage" \
      --touch-script "$close" --summary
  done
  ;;
scripted-play)
  # A minute of stage 1 with a tap every half second (the play script beside
  # this file): the shots are paid for, so the coins move off the 200 a new
  # player starts with.
  play="$(cd "$(dirname "$0")" && pwd)/stage1-play.touches"
  expect 0 '^state: scene=1 coins=' --headless --frames 3600 --stage 1 --seed 7 --touch-script "$play" --summary
  case $(grep '^state:' "$work/out") in
    *" coins=200 "*) fail "the coins stayed at 200: nothing was fired" ;;
    # One shot, then a tap on the gem button opened the shop over paused play.
    *" coins=199 "*) fail "the play ended in the shop after one shot" ;;
  esac
  # The statistics recorder heard the coins of the paid shots: the day's
  # record in its store counts them.
  store="$VELORIN_HOME/Documents/CorvaneUserLog.sqlite"
  [ -s "$store" ] || fail "no statistics store at $store"
  earned=$(sqlite3 "$store" 'SELECT MAX(earn_coins) FROM DailyStatus;')
  [ "${earned:-0}" -gt 0 ] || fail "the day's record counts no coins (earn_coins '${earned}')"
  ;;
summary-saved)
  # Eight seconds of stage 1 in a home whose tutorial is done: play is saved
  # every five seconds, and once more as the run ends. The summary's saved
  # coins are those the run left in the record: what the next launch reads.
  mkdir -p "$VELORIN_HOME/Library/Preferences"
  cat >"$VELORIN_HOME/Library/Preferences/com.tessimo.velorin.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>TutorialPlayed</key><true/></dict></plist>
PLIST
  play="$(cd "$(dirname "$0")" && pwd)/stage1-play.touches"
  expect 0 '^state: scene=1 ' --headless --frames 480 --stage 1 --seed 7 --touch-script "$play" --summary
  saved=$(sed -n 's/^state: .* saved=\([0-9]*\)$/\1/p' "$work/out")
  expect 0 "^state: scene=0 coins=$saved .* saved=$saved$" --headless --frames 1 --summary
  ;;
back-key-route)
  # Stage 1 walked with the back key (the script beside this file): pause,
  # Stages, then the back key four times. Each goes to the panel on top: the
  # map closes, the pause menu resumes play, play leaves for the main menu,
  # and the main menu ends the run well before its last frame, with its
  # summary. A key that reached the wrong panel would leave the run in a
  # stage or playing on to the frame limit. The summary tells of the player
  # as saved: a new player's 200 coins, not the 0 of one made after the end.
  play="$(cd "$(dirname "$0")" && pwd)/back-key-route.touches"
  expect 0 '^state: scene=0 coins=200 fish=0 bullets=0 nets=0 saved=200$' \
    --headless --frames 3600 --stage 1 --seed 7 --touch-script "$play" --summary
  frames=$(sed -n 's/^frames: \([0-9]*\)$/\1/p' "$work/out")
  [ "$frames" -lt 3600 ] || fail "the back key on the main menu did not end the run ($frames frames)"
  ;;
back-key-ranking)
  # The main menu's Ranking (480x320 phone points from the top left), then
  # the back key: it closes the leaderboard, the panel on top, and the run
  # goes on in the main menu to its last frame. On the bare main menu the
  # key would end the run.
  printf '6.00 began 1 210 290\n6.05 ended 1 210 290\n7.50 key back\n' >"$work/ranking.touches"
  expect 0 '^frames: 600$' --headless --frames 600 --seed 7 --touch-script "$work/ranking.touches" --summary
  grep -q '^state: scene=0 ' "$work/out" || fail "the run left the main menu"
  ;;
relative-home)
  # A relative home is one folder for every reader: run from the work
  # folder, the saves land under it, and the main menu at scale 1 draws as
  # from the same kind of home named absolutely, with no picture reported
  # missing.
  cd "$work"
  for kind in relative absolute; do
    home=rel/home
    [ "$kind" = absolute ] && home="$work/abs/home"
    VELORIN_HOME=$home expect 0 '^frames: 480$' --headless --scale 1 --frames 480 --seed 3 --snapshot "$work/$kind.png"
    [ -s "$work/${home#"$work"/}/Documents/Corrin.sqlite" ] || fail "no player record under $work for $home"
    grep '\.png' "$work/err" | sed "s|$work/[a-z]*/home|HOME|g" | sort >"$work/$kind.pictures" || true
  done
  [ ! -s "$work/relative.pictures" ] || fail "pictures reported from the relative home: $(cat "$work/relative.pictures")"
  cmp -s "$work/relative.png" "$work/absolute.png" || fail "the menu drew otherwise from the relative home"
  ;;
fight-play)
  # The main menu's two-player button, then both players tapping their
  # halves (the script beside this file): the run is in the two-player
  # scene. Forty seconds take it through the loading, the countdown and the
  # first shots; the whole round (13,000 frames) is too long for the
  # sanitizer build.
  play="$(cd "$(dirname "$0")" && pwd)/fight-play.touches"
  expect 0 '^state: scene=2 ' --headless --frames 2400 --seed 7 --touch-script "$play" --summary
  ;;
launch)
  # Every server refused at once: the game starts through the application
  # object, logs its launch once in the usage-event file, and plays its
  # frames to the end.
  refuse_servers
  expect 0 '^frames: 600$' --headless --frames 600
  events="$VELORIN_HOME/Caches/UsageEvents.log" launched="^LaunchScreen$(printf '\t')"
  [ "$(grep -c "$launched" "$events")" -eq 1 ] || fail "not one LaunchScreen in $events"
  # A second launch on the same home logs its own.
  expect 0 '^frames: 5$' --headless --frames 5
  [ "$(grep -c "$launched" "$events")" -eq 2 ] || fail "the second launch did not log its LaunchScreen"
  ;;
shop-purchase)
  # The shop from the score bar and its 200-coin pack (the script beside
  # this file): the local store set to succeed adds the pack to the 200
  # coins a new player starts with (play resumes with the purchase's
  # celebration, which may pay more); set to fail, the shop stays open
  # over the paused play and the coins stay.
  # Each run has a home of its own: a bought pack is kept in the record.
  play="$(cd "$(dirname "$0")" && pwd)/shop-purchase.touches"
  VELORIN_HOME="$work/home-succeed" VELORIN_SETTING_StoreResult=succeed expect 0 '^state: scene=1 coins=[0-9]+ ' \
    --headless --frames 700 --stage 1 --seed 7 --touch-script "$play" --summary
  coins=$(sed -n 's/^state: scene=1 coins=\([0-9]*\) .*/\1/p' "$work/out")
  [ "$coins" -ge 400 ] || fail "the bought pack did not raise the coins: $coins"
  VELORIN_HOME="$work/home-fail" VELORIN_SETTING_StoreResult=fail expect 0 '^state: scene=1 coins=200 ' \
    --headless --frames 700 --stage 1 --seed 7 --touch-script "$play" --summary
  ;;
daily-board)
  # A first stage of the day opens the daily-reward board over the stage and
  # play waits under it: no fish come.
  expect 0 '^state: scene=1 coins=200 fish=0 ' --headless --frames 300 --stage 1 --seed 4 --summary
  # The day's one copper chest is opened from the board's lower left corner
  # (the script beside this file). Before the tutorial has been played the
  # player's record is not kept, so the chest stays shut rather than pay
  # coins that the next start would not have.
  play="$(cd "$(dirname "$0")" && pwd)/daily-board.touches"
  VELORIN_HOME="$work/home-new" expect 0 '^state: scene=1 coins=200 fish=0 ' \
    --headless --frames 300 --stage 1 --seed 4 --touch-script "$play" --summary
  # Once the tutorial has been played the chest pays at once (with this seed
  # coins, added to the 200 a new player starts with), and the next start
  # has them.
  mkdir -p "$work/home-chest/Library/Preferences"
  cat >"$work/home-chest/Library/Preferences/com.tessimo.velorin.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>TutorialPlayed</key><true/></dict></plist>
PLIST
  VELORIN_HOME="$work/home-chest" expect 0 '^state: scene=1 coins=[0-9]+ ' \
    --headless --frames 300 --stage 1 --seed 4 --touch-script "$play" --summary
  coins=$(sed -n 's/^state: scene=1 coins=\([0-9]*\) .*/\1/p' "$work/out")
  [ "$coins" -gt 200 ] || fail "the opened chest did not raise the coins: $coins"
  VELORIN_HOME="$work/home-chest" expect 0 "^state: scene=1 coins=$coins " \
    --headless --frames 60 --stage 1 --seed 4 --summary
  ;;
share-facebook)
  # The snapshot button, then the share panel's Facebook button (the script
  # beside this file): without a display the picture and the service's
  # share page land in the outbox, and a line says where.
  play="$(cd "$(dirname "$0")" && pwd)/share-facebook.touches"
  VELORIN_SETTING_NetworkStatus=wifi expect 0 '^frames: 600$' \
    --headless --frames 600 --stage 1 --seed 7 --touch-script "$play"
  outbox="$VELORIN_HOME/Documents/Outbox"
  [ -s "$outbox/share-1.png" ] || fail "no picture in the outbox"
  grep -q '^https://www.facebook.com/sharer/sharer.php?' "$outbox/share-1.txt" \
    || fail "no Facebook share page in the outbox"
  grep -q "$outbox/share-1.txt" "$work/err" || fail "no line tells of the share"
  ;;
no-display)
  # No display named, or one that nobody answers (an X display number
  # without a server): one line, status 1, at once, instead of a run drawn
  # out of sight.
  mkdir -m 0700 "$work/runtime"
  nobody=4099
  while [ -e "/tmp/.X11-unix/X$nobody" ] || [ -e "/tmp/.X$nobody-lock" ]; do nobody=$((nobody + 1)); done
  # (libdbus keeps a block from SDL's start of its video system, which the
  # leak checker of the sanitizer build reports when the process ends there.)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  for display in "" ":$nobody"; do
    DISPLAY=$display WAYLAND_DISPLAY= SDL_VIDEODRIVER= XDG_RUNTIME_DIR="$work/runtime" \
      expect 1 '^velorin: no display: set DISPLAY or run with --headless$' --frames 600
  done
  # An explicit window-less driver is no display either.
  DISPLAY=":$nobody" expect 1 '^velorin: no display: set DISPLAY or run with --headless$' --frames 600
  ;;
how-to-play-end)
  # How to play opened from the main menu (its button tapped at 6 s) on the
  # phone and the tablet, and the run's last frame comes with the screen
  # open: the run ends in order with status 0, and nothing asserted while
  # the screen opened.
  for button in "phone 270 295" "tablet 572 705"; do
    read -r device x y <<<"$button"
    printf '6.0 began 1 %s %s\n6.05 ended 1 %s %s\n' "$x" "$y" "$x" "$y" >"$work/help.touches"
    expect 0 '^frames: 560$' --headless --frames 560 --seed 7 --device "$device" --touch-script "$work/help.touches"
    if grep -q 'Assert error' "$work/err"; then fail "$device: an assertion was reported"; fi
  done
  ;;
open)
  # A view's name the catalogue does not hold, and a view outside a stage
  # with a stage named, are refused in one line.
  expect 2 "'the moon' for --open \(a view's name: velorin --help lists them\)" --headless --frames 1 --open 'the moon'
  expect 2 "--open 'the options' opens outside a stage: leave out --stage" \
    --headless --frames 1 --open 'the options' --stage 2
  # A run that ends before its view came up says so, with status 1.
  "$velorin" --headless --frames 5 --open 'the options' >"$work/out" 2>"$work/err" </dev/null && fail "status 0 without the view"
  grep -q "^velorin: the run ended before the options opened$" "$work/err" || fail "no line on the view not opened"
  # The home now holds a game's saved state, which a view's opener would
  # change (the new-stage prompt sets the player's level): refused in one
  # line, and every file of the home stays as it was.
  saved() { find "$VELORIN_HOME" -type f -exec md5sum {} + | sort; }
  before=$(saved)
  expect 2 "^velorin: --open changes the player's saved state, and $VELORIN_HOME/(Documents|Library) holds a game's: point VELORIN_HOME at a new folder$" \
    --headless --frames 600 --open 'the new-stage prompt'
  [ "$(saved)" = "$before" ] || fail "the refused run changed the home's files"
  # A view closed by a key while it comes in came up all the same: the goods
  # shop, found in first, then the key half way through its 0.3 s slide-in
  # (the shop answers it once in, and leaves).
  VELORIN_HOME="$work/home-shop" expect 0 '^frames: 240$' --headless --frames 240 --seed 7 --open 'the goods shop'
  in=$(opened_frame)
  awk -v frame="$in" 'BEGIN { printf "%.3f key back\n", (frame - 9) / 60 }' >"$work/key.touches"
  VELORIN_HOME="$work/home-shop-key" expect 0 '^frames: 240$' --headless --frames 240 --seed 7 \
    --open 'the goods shop' --touch-script "$work/key.touches"
  was_up 'the goods shop'
  ;;
view-catalogue)
  # Every class of the game whose keyBackClicked answers the back key is
  # named in the catalogue of views as the receiver of a view, so that the
  # walks over the catalogue reach it: a view left out of it is found here.
  # The classes are read from the game's own symbols, as the compiler made
  # them, whatever the form of their declarations (virtual, override or
  # final, templates, nested classes); the walks check at run time that the
  # key on each view reaches the class named.
  root="$(cd "$(dirname "$0")/../.." && pwd)"
  catalogue="$root/shell/ViewCatalogue.cpp"
  # The goods shop's own views (an offer's details, its confirmation or
  # result, the wheel, a ticket and its e-mail form) open only over the
  # offers and items the shop's server lists, which no run of the harness
  # has: their key is walked over served offers by the shop's tests
  # (tests/shell/OverlayBackKeyTest.cpp, tests/shell/GoodsShopTest.cpp).
  walked_with_offers=" EBAlertViewBase EBInfoDetailView EBTurnplateBaseView EBUserInfoViewBase EBUserEmailInputViewBase "
  nm -C --defined-only "$velorin" >"$work/symbols" || fail "the symbols of $velorin cannot be read"
  # The key's interface answers nothing of its own; a thunk stands for its
  # class's own function.
  classes=$(sed -n 's/^[0-9a-f]* [TtWw] \(.*\)::keyBackClicked()$/\1/p' "$work/symbols" \
    | { grep -v -e ' thunk to ' -e '^engine2d::CCKeypadDelegate$' || true; } | sort -u)
  [ -n "$classes" ] || fail "no class answering the back key among the symbols of $velorin"
  missing=""
  while IFS= read -r class; do
    case $walked_with_offers in *" $class "*) continue ;; esac
    grep -qF "\"$class\"" "$catalogue" || missing="$missing $class"
  done <<<"$classes"
  [ -z "$missing" ] || fail "classes answering the back key that no view of the catalogue names:$missing"
  ;;
end-slide-out)
  # The run ends while the goods shop and the account form slide out (0.3 s
  # from their close): found first with the view left up, then ended a few
  # frames after the close on the fixed clock. Nothing shown outlives the
  # run: the leak checker fails the run on a view left.
  for view in 'the goods shop, sliding out' 'the account form, sliding out'; do
    export VELORIN_HOME="$work/home-${view// /-}"
    end_with "$view" 900
    frame=$(opened_frame)
    export VELORIN_HOME="$VELORIN_HOME-again"
    end_with "$view" $((frame + 6))
  done
  ;;
end-signals)
  # SIGTERM with the views over the GL view up, on the phone, and the shop
  # and the form on the tablet, whose panels are laid out from their own
  # files.
  for view in 'the goods shop' "the account form's alert" 'the More Games panel' 'the Weibo login panel'; do
    export VELORIN_HOME="$work/home-phone-${view// /-}"
    signalled_with "$view"
  done
  for view in 'the goods shop' 'the account form'; do
    export VELORIN_HOME="$work/home-tablet-${view// /-}"
    signalled_with "$view" --device tablet
  done
  ;;
window-exit)
  # The sanitizer game in a window (a virtual X server) ends with status 0
  # and no leak report.
  unset SDL_VIDEODRIVER
  xvfb-run -a "$velorin" --frames 20 >"$work/out" 2>"$work/err" </dev/null || fail "the window run exited with $?"
  grep -q '^frames: 20$' "$work/out" || fail "no 20 frames"
  if grep -q 'LeakSanitizer' "$work/err"; then fail "a leak was reported"; fi
  ;;
sigterm) stopped_by TERM ;;
sigint) stopped_by INT ;;
stale-temporaries)
  # Left by saves a crash cut short: they go; files that only look alike stay.
  mkdir -p "$VELORIN_HOME/Library/Preferences" "$VELORIN_HOME/Documents" "$VELORIN_HOME/Caches"
  stale=("Library/UserDefault.xml.tmp-Ab12Cd" "Library/Preferences/com.tessimo.velorin.plist.tmp-x1Y2z3"
    "Documents/saved.tmp-QQQQQQ")
  kept=("Library/UserDefault.xml.backup" "Caches/notes.tmp-1234")
  for name in "${stale[@]}" "${kept[@]}"; do printf 'half' >"$VELORIN_HOME/$name"; done
  expect 0 '^frames: 1$' --headless --frames 1
  for name in "${stale[@]}"; do [ ! -e "$VELORIN_HOME/$name" ] || fail "$name was left"; done
  for name in "${kept[@]}"; do [ -e "$VELORIN_HOME/$name" ] || fail "$name was removed"; done
  ;;
self-linked-files)
  # Every file a launch leaves in its home, each planted in a fresh home as
  # a link to itself: a store or cache that cannot be opened is said so in
  # a line of its own, and the launch plays its frames to the end.
  refuse_servers
  expect 0 '^frames: 120$' --headless --frames 120 --stage 1 --seed 7
  mapfile -t files < <(cd "$VELORIN_HOME" && find . -type f | sort)
  [ "${#files[@]}" -gt 0 ] || fail "the launch left no files"
  export VELORIN_HOME="$work/linked"
  for file in "${files[@]}"; do
    mkdir -p "$VELORIN_HOME/$(dirname "$file")"
    ln -s "$(basename "$file")" "$VELORIN_HOME/$file"
  done
  expect 0 '^frames: 120$' --headless --frames 120 --stage 1 --seed 7
  grep -q 'CorvaneUserLog.sqlite' "$work/err" || fail "nothing said of the linked statistics store"
  ;;
no-throwing-filesystem-calls)
  # A file-system call that throws (too many levels of links, a file taken
  # away meanwhile) would end the game: every one it makes is of the form
  # that reports an error code. Those it makes are the library functions it
  # imports: none of them may be one without an error code, apart from the
  # members of paths and the iterators' dereferences and destructors, which
  # touch no file. (An iterator's constructor is one function either way,
  # so one started without an error code cannot be seen here.)
  nm -D -C --undefined-only "$velorin" >"$work/out" || fail "the symbols of $velorin cannot be read"
  sed -n 's/^ *U \(std::filesystem::\)/\1/p' "$work/out" \
    | grep -v -e '^std::filesystem::\(__cxx11::\)\?path::' -e 'std::error_code' -e '::~' -e '::operator\*() const' \
    >"$work/err" || true
  [ ! -s "$work/err" ] || fail "file-system calls that throw: $(tr '\n' ' ' <"$work/err")"
  ;;
*) echo "cli.sh: unknown case '$case'" >&2; exit 2 ;;
esac
