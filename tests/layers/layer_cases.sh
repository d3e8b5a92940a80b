#!/usr/bin/env bash
# The layer check over small fixture trees: each case writes one file that includes one header,
# and names whether the check must refuse it.
set -uo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/.ci/layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | include line | expected: ok or refused
cases=(
    'sales/a.cpp|#include "app/kit/entryform.h"|ok'
    'sales/a.cpp|#include <app/kit/entryform.h>|ok'
    'sales/a.cpp|#include "purchase/inpord.h"|refused'
    'sales/a.cpp|#include <purchase/inpord.h>|refused'
    'master/a.cpp|#  include  <sales/inpsup.h>|refused'
    'app/kit/a.cpp|#include "app/core/appcontext.h"|ok'
    'app/core/a.cpp|#include "app/kit/entryform.h"|refused'
    'app/core/a.cpp|#include <app/frame/frmmain.h>|refused'
    'app/kit/a.cpp|#include "app/loose.h"|refused'
    'app/nowhere/a.cpp|#include "app/core/appcontext.h"|refused'
    'app/core/a.cpp|#include "master/inpcust.h"|refused'
    'app/loose.cpp|#include <QString>|refused'
    'platform/ui/a.cpp|#include "platform/data/connection.h"|ok'
    'platform/data/a.cpp|#include "platform/ui/datagrid.h"|refused'
    'platform/data/a.cpp|#include <platform/report/engine.h>|refused'
    'platform/os/a.cpp|#include "platform/data/connection.h"|refused'
    'platform/web/a.cpp|#include <platform/ui/msgbox.h>|ok'
    'platform/ui/a.cpp|#include "app/core/appcontext.h"|refused'
    'platform/mail/a.cpp|#include <curl/curl.h>|ok'
    'aids/a.cpp|#include <unicode/calendar.h>|ok'
    'reports/a.cpp|#include "exchange/viword.h"|ok'
    'tax/a.cpp|#include "../sales/inpsup.h"|refused'
    'sales/a.cpp|#include "./inpsup.h"|refused'
    'tests/sales/a.cpp|#include "../../app/kit/entryform.h"|refused'
    'app/core/a.cpp|#include "app/core/../kit/entryform.h"|refused'
    'sales/a.cpp|#include "sales/../purchase/inpord.h"|refused'
    'sales/a.cpp|#include <app/kit/../../purchase/inpord.h>|refused'
    'app/kit/a.cpp|#include "app/kit/./entryform.h"|refused'
    'app/kit/a.cpp|#include "app/kit/.."|refused'
    'tests/app/a.cpp|#include "app/kit/../core/appcontext.h"|refused'
    'sales/a.cpp|#include "app/kit/entry..form.h"|ok'
)

failed=0
for c in "${cases[@]}"; do
    IFS='|' read -r file line want <<<"$c"
    tree="$work/t$RANDOM$RANDOM"
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$line" >"$tree/$file"
    out=$("$check" "$tree" 2>&1)
    rc=$?
    got=ok
    [[ $rc -ne 0 ]] && got=refused
    if [[ $got != "$want" ]]; then
        echo "FAIL: $file with '$line': want $want, got $got ($out)"
        failed=1
    elif [[ $got == refused && $out != *"$file"* ]]; then
        echo "FAIL: $file with '$line': the message does not name the file ($out)"
        failed=1
    fi
done
exit $failed
