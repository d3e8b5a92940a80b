#!/usr/bin/env bash
# The format check over small fixture checkouts: each case writes a few files and names what the
# check must answer: ok (exit 0) or refused (exit 1, naming every misformatted file).
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$top/.ci/format"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

formatted='int f();'
misformatted='int  f( ) {return 0;}'

# name | files as path=content,path=content | expected | files the message must name
cases=(
    "formatted|a.cpp=$formatted,b/c.h=$formatted|ok|"
    "one misformatted|a.cpp=$formatted,b/c.h=$misformatted|refused|b/c.h"
    "two misformatted|a.cpp=$misformatted,b/c.cpp=$misformatted,d.h=$formatted|refused|a.cpp b/c.cpp"
    "misformatted among many (several clang-format runs)|many=200,z/late.cpp=$misformatted|refused|z/late.cpp"
)

failed=0
for c in "${cases[@]}"; do
    IFS='|' read -r name files want names <<<"$c"
    tree="$work/t$RANDOM$RANDOM"
    mkdir -p "$tree"
    cp "$top/.clang-format" "$tree/"
    IFS=, read -ra entries <<<"$files"
    for e in "${entries[@]}"; do
        path=${e%%=*}
        content=${e#*=}
        if [[ $path == many ]]; then
            for ((i = 0; i < content; i++)); do
                printf '%s\n' "$formatted" >"$tree/f$i.cpp"
            done
            continue
        fi
        mkdir -p "$tree/$(dirname "$path")"
        printf '%s\n' "$content" >"$tree/$path"
    done
    git -C "$tree" init -q && git -C "$tree" add -A
    out=$("$check" "$tree" 2>&1)
    rc=$?
    got=other
    [[ $rc -eq 0 ]] && got=ok
    [[ $rc -eq 1 ]] && got=refused
    if [[ $got != "$want" ]]; then
        echo "FAIL: $name: want $want, got exit $rc ($out)"
        failed=1
        continue
    fi
    for f in $names; do
        if ! grep -qx "$f" <<<"$out"; then
            echo "FAIL: $name: the message does not name $f ($out)"
            failed=1
        fi
    done
done
exit $failed
