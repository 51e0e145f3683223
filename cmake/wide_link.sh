#!/bin/sh
# wide_link.sh OUT OBJECTS...: links the wide copy's objects into one
# relocatable object whose only global symbols are the velmor_wide entries.
# Function-local statics of inline functions are "unique" symbols, which
# cannot be made local: they are renamed instead, so that they never merge
# with the baseline's.
set -eu
out=$1
shift
ld -r -o "$out.linked.o" "$@"
readelf -sW "$out.linked.o" | awk '$5 == "UNIQUE" && $7 != "UND" { print $8, "velmor_wide_" $8 }' | sort -u > "$out.unique"
objcopy --wildcard --keep-global-symbol='_ZN11velmor_wide*' --redefine-syms="$out.unique" -R .group \
  "$out.linked.o" "$out"
