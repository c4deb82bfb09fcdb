#!/usr/bin/env bash
# The bash completion script against the built kdsp: each line typed so far, and words the
# completion must offer (or must not). Run by ctest: completion_test.sh SCRIPT KDSP_DIR
set -u
script=$1
PATH="$(cd "$2" && pwd):$PATH"
source "$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch a.aex b.aex group.set notes.txt
mkdir presets

failures=0
expect() {  # expect "typed line" word...   (a leading ! means the word must be absent)
    local line=$1; shift
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kdsp
    local offered=" ${COMPREPLY[*]} " want
    for want in "$@"; do
        if [[ $want == !* ]]; then
            [[ $offered == *" ${want#!} "* ]] && { echo "FAIL '$line': offered ${want#!}"; ((failures++)); }
        else
            [[ $offered == *" $want "* ]] || { echo "FAIL '$line': no $want in [$offered]"; ((failures++)); }
        fi
    done
}

expect "kdsp sh" show '!set'
expect "kdsp " show set read-all help '!complete'
expect "kdsp --" --simulate --trace --version
expect "kdsp --trace t.log re" read read-all response
expect "kdsp show " a.aex b.aex presets/ '!notes.txt'
expect "kdsp set a.aex MicEq[2].Ga" 'MicEq[2].Gain='
expect "kdsp set a.aex echodel" '!EchoDelay='
expect "kdsp response a.aex mi" mic '!music'
expect "kdsp read kar" karaoke
expect "kdsp write a.aex dis" disco
expect "kdsp write-all " group.set '!a.aex'
expect "kdsp read-all pre" presets
expect "kdsp help write" write write-all
expect "kdsp read --" --help
expect "kdsp show a.aex --page mi" mic-eq '!mic'
expect "kdsp show --" --json --page
expect "kdsp diff --" --json

if [[ $failures -gt 0 ]]; then echo "$failures failed"; exit 1; fi
echo "completion: all cases pass"
