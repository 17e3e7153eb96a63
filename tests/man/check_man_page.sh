#!/bin/sh
# Formats one manual page with every warning on; any warning fails. Exit 77 (skipped) without groff.
#   check_man_page.sh PAGE VERSION DATE
page=$1 version=$2 date=$3
# The title line, whose version and date man shows in the page's footer.
title=$(head -n 1 "$page")
case $title in
    *"\"$date\" \"wren $version\""*) ;;
    *) echo "$page: the title line does not name wren $version of $date: $title"; exit 1 ;;
esac
if ! command -v groff >/dev/null 2>&1; then
    echo "groff is not installed (Debian package groff-base): manual page check skipped"
    exit 77
fi
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    exit 1
fi
# man itself must find the sections and render them without complaint.
if command -v man >/dev/null 2>&1; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        printf '%s\n' "$warnings"
        exit 1
    fi
fi
echo "$page: no warnings"
