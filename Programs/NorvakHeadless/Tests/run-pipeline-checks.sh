#!/usr/bin/env bash
# One end-to-end check of the pipeline features (--dry-run, --report, several levels, --html),
# each on the example level and on a generated one (make-pipeline-level.mjs).
#   run-pipeline-checks.sh <check> <norvak> <source dir> <work dir>
set -euo pipefail
check=$1 norvak=$2 source=$3 work=$4
tests="$source/Programs/NorvakHeadless/Tests"
skip() { echo "$1"; [ "${CI:-}" = "true" ] && exit 1; exit 77; }
[ -d "$source/node_modules/ajv" ] || skip "npm packages are not installed (run npm ci in $source)"
rm -rf "$work" && mkdir -p "$work"
example="$source/examples/level.gltf"
generated="$work/generated.gltf"
node "$tests/make-pipeline-level.mjs" "$generated"
fail() { echo "FAIL: $*"; exit 1; }
# Runs norvak, keeps its output in $work/last.log and its exit code in $status.
run() {
  echo "+ norvak $*"
  status=0
  "$norvak" "$@" >"$work/last.log" 2>&1 || status=$?
  cat "$work/last.log"
}
commands_for() {
  case "$1" in
    "$example") echo "--answer duplicate bake --select Pillar pivot bottom undo redo" ;;
    *) echo "--answer cancel bake --select Post* --select Box_A pivot top" ;;
  esac
}

case "$check" in
  # The dry run writes nothing, says what the real run then does, and exits as the real run.
  DryRunWritesNothing)
    for level in "$example" "$generated"; do
      name=$(basename "$level" .gltf)
      read -r -a commands <<<"$(commands_for "$level")"
      run "$level" "${commands[@]}" --dry-run -o "$work/$name-out.gltf" --report "$work/$name-plan.json"
      [ "$status" = 0 ] || fail "the dry run exited $status"
      cp "$work/last.log" "$work/$name-plan.log"
      [ ! -e "$work/$name-out.gltf" ] && [ ! -e "$work/$name-out.bin" ] || fail "the dry run wrote the level"
      grep -q "^  plan: " "$work/$name-plan.log" || fail "the dry run printed no plan"
      grep -q "^Dry run: the real run writes $work/$name-out.gltf" "$work/$name-plan.log" || fail "the dry run did not say what it would write"
      run "$level" "${commands[@]}" -o "$work/$name-out.gltf" --report "$work/$name-real.json"
      [ "$status" = 0 ] || fail "the real run exited $status"
      [ -e "$work/$name-out.gltf" ] || fail "the real run wrote nothing"
      node "$tests/compare-plan.mjs" "$work/$name-plan.json" "$work/$name-real.json"
    done
    # Every kind of plan line the generated level calls for.
    for line in "plan: prompt for 'SM_Box' answered Cancel (--answer cancel)" "plan: bake /Game/generated/SM_Post.SM_Post in place (Post)" \
        "plan: skip Box_A.StaticMeshComponent0: the prompt for 'SM_Box' was answered Cancel" "plan: skip Leaf: sheared node, kept as it is [frozen-sheared]" "[frozen-skinned]" \
        "plan: skip UnderShear: below the sheared node 'Sheared'" "[instanced]" "plan: approximation LogNorvakOp: SM_Post: socket 'Top' is rotated" \
        "[collision-nonuniform]" "plan: move the pivot of /Game/generated/SM_Post.SM_Post in place (Post)"; do
      grep -qF -- "$line" "$work/generated-plan.log" || fail "the plan lacks: $line"
    done
    for line in "plan: duplicate SM_Crate as the new asset /Game/level/SM_Crate_Baked.SM_Crate_Baked and bake it (Crate_A)" \
        "plan: bake /Game/level/SM_Pillar.SM_Pillar in place (Pillar)" "plan: skip Flag: animated node, kept as it is [frozen-animated]" \
        "plan: undid: Set Pivot" "plan: redid: Set Pivot"; do
      grep -qF -- "$line" "$work/level-plan.log" || fail "the plan lacks: $line"
    done
    # In place: the input stays as it was.
    cp "$source/examples/level.gltf" "$source/examples/level.bin" "$work/"
    run "$work/level.gltf" --answer duplicate bake --in-place --dry-run
    [ "$status" = 0 ] || fail "the in-place dry run exited $status"
    cmp "$work/level.gltf" "$example" && cmp "$work/level.bin" "$source/examples/level.bin" || fail "the in-place dry run changed the input"
    # Where the real run cannot write, the dry run fails the same way.
    run "$example" bake --dry-run -o "$work/no/such/folder/out.glb"
    plan_status=$status
    run "$example" bake -o "$work/no/such/folder/out.glb"
    [ "$plan_status" = 5 ] && [ "$status" = 5 ] || fail "exit codes $plan_status (dry run) and $status (real run), both should be 5"
    # Folders made on demand: the dry run makes none but says the real run succeeds.
    run "$example" bake --make-folders --dry-run -o "$work/made/here/out.glb"
    [ "$status" = 0 ] && [ ! -e "$work/made" ] || fail "a dry run with --make-folders exited $status or made a folder"
    run "$example" bake --make-folders -o "$work/made/here/out.glb"
    [ "$status" = 0 ] && [ -s "$work/made/here/out.glb" ] || fail "--make-folders did not make the output's folder"
    ;;

  # Every report validates against the schema, and its counters are the notification's.
  ReportValidates)
    for level in "$example" "$generated"; do
      name=$(basename "$level" .gltf)
      read -r -a commands <<<"$(commands_for "$level")"
      run "$level" "${commands[@]}" press "Ctrl+Shift+B" menu -o "$work/$name.glb" --report "$work/$name.json"
      [ "$status" = 0 ] || fail "exited $status"
      run "$level" --answer apply-to-all bake --select '*' pivot world-origin --report "$work/$name-all.json"
      [ "$status" = 0 ] || fail "exited $status"
    done
    # A level that cannot be read still has its report, with the failure.
    echo '{"asset": {"version": "2.0"}, "nodes": [' >"$work/broken.gltf"
    run "$work/broken.gltf" bake --report "$work/broken.json"
    [ "$status" = 2 ] || fail "a broken level exited $status, not 2"
    grep -q '"exitCode": 2' "$work/broken.json" && grep -q '"error": "Error (InputNotGltf)' "$work/broken.json" || fail "the broken level's report lacks its failure"
    node "$tests/check-report.mjs" "$work"/*.json
    ;;

  # Several levels in one call: a broken one is reported, the others are written, the exit code says so.
  BatchKeepsGoing)
    mkdir -p "$work/in/props/small" "$work/more"
    cp "$source/examples/level.gltf" "$source/examples/level.bin" "$work/in/props/"
    cp "$generated" "$work/in/props/small/"
    echo 'not glTF' >"$work/in/broken.glb"
    run "$example" -o "$work/more/level2.glb"
    run "$work/in" "$work/more/level2.glb" --answer duplicate bake -o "$work/out" --report "$work/batch.json" --jobs 3
    [ "$status" = 6 ] || fail "the batch exited $status, not 6"
    for written in props/level.gltf props/level.bin props/small/generated.gltf level2.glb; do
      [ -s "$work/out/$written" ] || fail "the batch did not write $written"
    done
    [ ! -e "$work/out/broken.glb" ] || fail "the broken level was written"
    grep -Eq "^Level +Baked +New +Skipped +Warnings +Errors +Time" "$work/last.log" || fail "no summary table"
    grep -Eq "^broken.glb +0 +0 +0 +0 +1 .*FAILED" "$work/last.log" || fail "the table does not show the broken level failed"
    grep -Eq "^props/level.gltf +4 +2 " "$work/last.log" || fail "the table does not show the example's 4 baked, 2 new"
    grep -q "^broken.glb: Error (InputNotGltf)" "$work/last.log" || fail "the broken level's error was not shown"
    grep -q "^4 level(s) in .* 3 succeeded, 1 failed" "$work/last.log" || fail "no closing line"
    node "$tests/check-report.mjs" "$work/batch.json"
    node "$tests/validate.mjs" "$work/out/props/level.gltf" "$work/out/props/small/generated.gltf" "$work/out/level2.glb"
    # Without a broken level the batch succeeds.
    run "$work/in/props" --answer duplicate bake -o "$work/out2" --dry-run
    [ "$status" = 0 ] || fail "a batch of good levels exited $status"
    [ ! -e "$work/out2" ] || fail "a dry-run batch wrote into its output folder"
    grep -q "^== small/generated.gltf ==" "$work/last.log" || fail "the dry-run batch did not show each level's plan"
    ;;

  # The page renders both scenes in headless Chromium; the screenshots stay in the work folder.
  PageRenders)
    chromium=$(command -v chromium || command -v chromium-browser || true)
    [ -n "$chromium" ] || skip "chromium is not installed (scripts/setup.sh installs it)"
    node "$tests/make-pipeline-level.mjs" "$work/plain.gltf" plain
    for level in "$example" "$generated" "$work/plain.gltf"; do
      name=$(basename "$level" .gltf)
      read -r -a commands <<<"$(commands_for "$level")"
      run "$level" "${commands[@]}" --html "$work/$name.html" -o "$work/$name.glb"
      [ "$status" = 0 ] || fail "exited $status"
      grep -q "^Wrote $work/$name.html" "$work/last.log" || fail "the page was not written"
      ! grep -Eq '<(script|link|img)[^>]+(src|href)=' "$work/$name.html" || fail "the page loads something from outside"
      timeout 180 node "$tests/show-page.mjs" "$chromium" "$work/$name.html" "$work/$name-dom.html" "$work/$name-screenshot.png" \
        2>"$work/$name-chromium.log" || fail "Chromium did not show the page of $name: $(tail -n 3 "$work/$name-chromium.log")"
      node "$tests/check-page.mjs" "$work/$name-dom.html" "$work/$name-screenshot.png" || fail "the page of $name did not render (see $work/$name-chromium.log)"
      echo "screenshot: $work/$name-screenshot.png"
    done
    ;;
  *) echo "unknown check $check"; exit 2 ;;
esac
echo "$check: passed"
