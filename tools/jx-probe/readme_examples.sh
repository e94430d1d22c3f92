#!/usr/bin/env bash
# The README's jx-probe examples, run and checked: every example command in
# README.md must have its expected output in readme_examples.txt, and must
# print exactly that.
#
# Usage: readme_examples.sh README.md path/to/jx-probe readme_examples.txt
#
# readme_examples.txt holds one block per example: the command as the README
# writes it after "$ ", then its output lines.
set -uo pipefail
readme=$1 probe=$2 expected=$3

declare -A want
current=""
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line == '$ '* ]]; then
    current=${line#'$ '}
    want[$current]=""
  elif [ -n "$current" ]; then
    want[$current]+="$line"$'\n'
  fi
done < "$expected"

status=0
count=0
while IFS= read -r cmd; do
  count=$((count + 1))
  run=${cmd//.\/build\/tools\/jx-probe/$probe}
  got=$(bash -c "$run" 2>&1)
  code=$?
  if [ -z "${want[$cmd]+set}" ]; then
    echo "README example without an expected output in $(basename "$expected"):"
    echo "\$ $cmd"
    printf '%s\n' "$got"
    status=1
    continue
  fi
  if [ $code -ne 0 ]; then
    echo "FAILED (exit $code): $cmd"
    printf '%s\n' "$got"
    status=1
  elif [ "$got" != "${want[$cmd]%$'\n'}" ]; then
    echo "FAILED: $cmd"
    diff <(printf '%s\n' "${want[$cmd]%$'\n'}") <(printf '%s\n' "$got")
    status=1
  fi
done < <(grep -E '^[[:space:]]+(printf|echo) .*\|[[:space:]]*\./build/tools/jx-probe( |$)' "$readme" | sed -E 's/^[[:space:]]+//')

if [ $count -eq 0 ]; then
  echo "no jx-probe examples found in $readme"
  status=1
fi
[ $status -eq 0 ] && echo "$count README examples of jx-probe print what they should"
exit $status
