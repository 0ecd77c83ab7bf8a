#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the drawings scripts/real-drawings.tsv names into DIR, for
# scripts/compare-drawings.py: each package at the version the manifest
# names is downloaded with apt-get (Debian 12), unpacked with dpkg -x into a
# temporary folder, and the file copied out (a .gz one uncompressed) under
# the manifest's name, its sha256 checked. The drawings stay under their
# packages' licences (the manifest's licence column); they are not kept in
# the repository.
#
# usage: scripts/fetch-real-drawings.sh DIR [MANIFEST.tsv]
set -eu

[ $# -ge 1 ] || { echo "usage: $0 DIR [MANIFEST.tsv]" >&2; exit 2; }
dir=$1
manifest=${2:-$(dirname "$0")/real-drawings.tsv}
[ -r "$manifest" ] || { echo "$0: cannot read $manifest" >&2; exit 2; }
for tool in apt-get dpkg sha256sum gzip; do
    command -v $tool >/dev/null || { echo "$0: needs $tool" >&2; exit 2; }
done
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file set package version path licence writer sha256
grep -v '^#' "$manifest" | tail -n +2 | cut -f3,4 | sort -u | while IFS="$(printf '\t')" read -r pkg ver; do
    [ -n "$pkg" ] || continue
    mkdir -p "$work/$pkg"
    (cd "$work" && apt-get download -q "$pkg=$ver" >/dev/null) ||
        { echo "$0: apt-get download $pkg=$ver failed" >&2; exit 1; }
    dpkg -x "$work/${pkg}_"*.deb "$work/$pkg"
done

status=0
grep -v '^#' "$manifest" | tail -n +2 | while IFS="$(printf '\t')" read -r file set pkg ver path licence writer sum; do
    src=$work/$pkg$path
    [ -f "$src" ] || { echo "$0: $pkg $ver has no $path" >&2; exit 1; }
    case $path in
    *.gz) gzip -dc "$src" >"$dir/$file" ;;
    *) cp "$src" "$dir/$file" ;;
    esac
    got=$(sha256sum "$dir/$file" | cut -d' ' -f1)
    [ "$got" = "$sum" ] || { echo "$0: $file: sha256 $got, the manifest says $sum" >&2; exit 1; }
done || status=1
[ $status -eq 0 ] || exit 1
echo "$(grep -v '^#' "$manifest" | tail -n +2 | grep -c .) drawings in $dir"
