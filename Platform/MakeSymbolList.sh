#!/bin/sh
# Writes the symbol list that the crash report names functions from: one "address size name" line
# per function of the program (hexadecimal, in address order, names mangled). A program without
# symbols gets an empty list, and its reports name every function "UnknowFunction".
program="$1"
list="$2"
nm --defined-only -S -n "$program" 2>/dev/null |
    awk 'NF == 4 && $3 ~ /^[tTwW]$/ { print $1, $2, $4 } NF == 3 && $2 ~ /^[tTwW]$/ { print $1, "0", $3 }' \
        >"$list.tmp" || : >"$list.tmp"
mv "$list.tmp" "$list"
