#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (cmake --preset package, then cpack --preset deb, in build-package/)
# and checks it: lintian --pedantic reports no error and no warning; its file list and control
# fields; both programs and lumaq-batch's drawing module stripped, hardened as dpkg-buildflags
# asks (stack protector, _FORTIFY_SOURCE, full RELRO, -z now), without a .comment section, and
# running from the package (lumaq-batch linking no Qt, and drawing with the module); the menu entry, AppStream entry, file type, icons and manuals as the package holds
# them; COPYING, the copyright file, the change log and the bash completion; and that a second
# build of the same commit in another folder gives the same bytes. SOURCE_DATE_EPOCH is the date
# of the last commit unless it is set. Then `reuse lint` of the repository, where reuse is
# installed. Needs the extras of tools/install-deps.sh --package. Run from anywhere in the
# repository.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in dpkg-deb dpkg-shlibdeps dpkg-architecture file desktop-file-validate appstreamcli \
  lintian readelf objdump git; do
  command -v "$tool" >/dev/null ||
    { echo "check-package: $tool is missing: run tools/install-deps.sh --package" >&2; exit 1; }
done
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# package FOLDER: configures, builds and packages the programs in FOLDER, the .deb in
# FOLDER/package.
package() {
  cmake --preset package -B "$1" >/dev/null
  cmake --build "$1"
  rm -rf "$1/package"
  cpack --config "$1/CPackConfig.cmake" -B "$1/package" >/dev/null
  rm -rf "$1/package/_CPack_Packages"
}
package build-package
shopt -s nullglob
debs=(build-package/package/lumaq_*.deb)
if ((${#debs[@]} != 1)); then
  echo "check-package: expected one lumaq_*.deb in build-package/package, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build-package/CMakeCache.txt)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
module=usr/lib/$multiarch/lumaq/lumaq-drawing.so

passed=0
failed=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

# The file name and the control fields; Depends comes from dpkg-shlibdeps, so it names the
# Qt, C++ and C libraries the two programs link, each with a least version.
check "file name" "build-package/package/lumaq_${version}-1_${arch}.deb" "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package" "lumaq" "$(field Package)"
check "Version" "${version}-1" "$(field Version)"
check "Architecture" "$arch" "$(field Architecture)"
check "Section" "science" "$(field Section)"
check "Priority" "optional" "$(field Priority)"
check "Maintainer set" "yes" "$([[ -n "$(field Maintainer)" ]] && echo yes || echo no)"
check "Description" "stochastic simulation of an animal population by age class" \
  "$(field Description | head -n 1)"
check "description lines of at most 80 columns" "" "$(field Description | awk 'length > 80')"
depends=$(field Depends)
for library in libc6 libgcc-s1 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  check "Depends on $library" "yes" \
    "$(grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)(,|$)" <<<"$depends" && echo yes ||
      echo "no: $depends")"
done

# The file list: exactly these files, owned by root.
expected=$(cat <<LIST
./usr/bin/lumaq
./usr/bin/lumaq-batch
./$module
./usr/share/applications/lumaq.desktop
./usr/share/bash-completion/completions/lumaq-batch
./usr/share/doc/lumaq/README.md
./usr/share/doc/lumaq/changelog.Debian.gz
./usr/share/doc/lumaq/copyright
./usr/share/icons/hicolor/128x128/apps/lumaq.png
./usr/share/icons/hicolor/16x16/apps/lumaq.png
./usr/share/icons/hicolor/256x256/apps/lumaq.png
./usr/share/icons/hicolor/32x32/apps/lumaq.png
./usr/share/icons/hicolor/48x48/apps/lumaq.png
./usr/share/icons/hicolor/64x64/apps/lumaq.png
./usr/share/icons/hicolor/scalable/apps/lumaq.svg
./usr/share/lintian/overrides/lumaq
./usr/share/man/man1/lumaq-batch.1.gz
./usr/share/man/man1/lumaq.1.gz
./usr/share/metainfo/org.example.lumaq.metainfo.xml
./usr/share/mime/packages/lumaq.xml
$(for example in examples/*.lmq; do echo "./usr/share/doc/lumaq/$example"; done)
LIST
)
listing=$(dpkg-deb -c "$deb")
check "file list" "$(LC_ALL=C sort <<<"$expected")" "$(awk '$1 ~ /^-/ {print $6}' <<<"$listing" | LC_ALL=C sort)"
check "owners" "root/root" "$(awk '{print $2}' <<<"$listing" | sort -u)"
check "programs executable" "-rwxr-xr-x -rwxr-xr-x" \
  "$(awk '$1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// {print $1}' <<<"$listing" | xargs)"
check "drawing module read, not run" "-rw-r--r--" \
  "$(awk -v path="./$module" '$6 == path {print $1}' <<<"$listing")"

# The packaged files themselves.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in lumaq lumaq-batch; do
  description=$(file -b "$root/usr/bin/$program")
  check "$program is a stripped ELF program" "yes" \
    "$([[ $description == ELF\ 64-bit* && $description == *", stripped"* ]] && echo yes ||
      echo "no: $description")"
  check "$program(1)" "yes" \
    "$(gzip -dc "$root/usr/share/man/man1/$program.1.gz" | grep -q '^\.SH OPTIONS' && echo yes || echo no)"
done
description=$(file -b "$root/$module")
check "drawing module is a stripped ELF shared object" "yes" \
  "$([[ $description == ELF\ 64-bit*shared\ object* && $description == *", stripped"* ]] &&
    echo yes || echo "no: $description")"
# Hardened as dpkg-buildflags asks, and without the compiler's identification. (Each tool's
# output is read whole: grep -q ending a pipe early would fail it under pipefail.)
for program in lumaq lumaq-batch lumaq-drawing.so; do
  path=$root/usr/bin/$program
  [[ $program == lumaq-drawing.so ]] && path=$root/$module
  segments=$(readelf -lW "$path")
  dynamic=$(readelf -dW "$path")
  symbols=$(readelf --dyn-syms -W "$path")
  sections=$(readelf -SW "$path")
  check "$program: full RELRO" "yes yes" \
    "$(grep -c GNU_RELRO <<<"$segments" >/dev/null && echo yes || echo no) $(
      grep -c 'FLAGS.*BIND_NOW' <<<"$dynamic" >/dev/null && echo yes || echo no)"
  check "$program: stack protector" "yes" \
    "$(grep -c ' __stack_chk_fail@' <<<"$symbols" >/dev/null && echo yes || echo no)"
  # lumaq-batch formats text with the C library, which _FORTIFY_SOURCE checks (lintian's
  # hardening tags below speak for both programs).
  if [[ $program == lumaq-batch ]]; then
    check "$program: _FORTIFY_SOURCE" "yes" \
      "$(grep -Ec ' __[a-z]+_chk@' <<<"$symbols" >/dev/null && echo yes || echo no)"
  fi
  check "$program: no .comment section" "" "$(grep -o '\.comment' <<<"$sections" || true)"
done
# Both programs run from the package: the window program answers without a display, and both
# give the licence with their version; a bad argument ends with the usage before any window.
licence="Copyright (C) 2026 The Lumaq developers
License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
check "lumaq --version" "lumaq $version
$licence" "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lumaq" --version)"
check "lumaq-batch --version" "lumaq-batch $version
$licence" "$("$root/usr/bin/lumaq-batch" --version)"
# lumaq-batch links no Qt; it opens the module, where the package put it, only to draw.
check "lumaq-batch links no Qt" "" \
  "$(readelf -dW "$root/usr/bin/lumaq-batch" | grep -o 'NEEDED.*libQt[^]]*' || true)"
status=0
"$root/usr/bin/lumaq-batch" --years 5 --trials 10 --seed 1 --quiet --plot-risk "$scratch/risk.svg" \
  examples/declining_herd.lmq >/dev/null 2>"$scratch/draw.txt" || status=$?
check "lumaq-batch draws from the package" "0 <?xml" \
  "$status $(head -c 5 "$scratch/risk.svg" 2>/dev/null)$(cat "$scratch/draw.txt")"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$root/usr/bin/lumaq" --bogus \
  >/dev/null 2>"$scratch/bogus.txt" || status=$?
check "lumaq --bogus without a display" "2 lumaq: unknown option --bogus" \
  "$status $(head -n 1 "$scratch/bogus.txt")"
batch_page=$(gzip -dc "$root/usr/share/man/man1/lumaq-batch.1.gz")
check "lumaq-batch(1) SYNOPSIS and EXAMPLES" ".SH SYNOPSIS .SH EXAMPLES" \
  "$(grep -E '^\.SH (SYNOPSIS|EXAMPLES)$' <<<"$batch_page" | paste -sd ' ' -)"
for program in lumaq lumaq-batch; do
  page=$(gzip -dc "$root/usr/share/man/man1/$program.1.gz")
  check "$program(1) names the licence" "1" "$(grep -c 'GNU GPL version 3 or later' <<<"$page")"
done

# The licence: COPYING is the GPL 3 (Debian's copy where it has one), and the package's
# copyright file is the machine-readable one of the source, naming GPL-3+ and Debian's copy.
check "COPYING is the GPL 3" "GNU GENERAL PUBLIC LICENSE | Version 3, 29 June 2007" \
  "$(head -n 2 COPYING | sed 's/^ *//' | paste -sd '|' | sed 's/|/ | /')"
if [[ -f /usr/share/common-licenses/GPL-3 ]]; then
  check "COPYING is Debian's GPL-3" "same" \
    "$(cmp -s COPYING /usr/share/common-licenses/GPL-3 && echo same || echo differs)"
fi
copyright=$root/usr/share/doc/lumaq/copyright
check "copyright file as in the source" "same" \
  "$(cmp -s "$copyright" src/app/package/copyright && echo same || echo differs)"
check "copyright file format" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$(head -n 1 "$copyright")"
check "copyright of every file" "Files: * | License: GPL-3+" \
  "$(awk '/^Files: \*$/ {files = $0; getline; getline; print files " | " $0}' "$copyright")"
# Each licence named in a Files paragraph has a paragraph of its own with the licence's text.
for name in $(awk '/^Files:/ {f = 1} f && /^License:/ {print $2; f = 0}' "$copyright" | sort -u); do
  check "copyright: text of $name" "1" \
    "$(awk -v name="$name" '/^$/ {p = 1; next} p && $0 == "License: " name {n++} {p = 0}
      END {print n + 0}' "$copyright")"
done
check "copyright: Debian's copy of the GPL 3" "1" \
  "$(grep -c '/usr/share/common-licenses/GPL-3' "$copyright")"
check "changelog.Debian" "lumaq (${version}-1) unstable; urgency=medium" \
  "$(gzip -dc "$root/usr/share/doc/lumaq/changelog.Debian.gz" | head -n 1)"

# The bash completion: the options, and a file of the right kind for an option's value.
completion=$root/usr/share/bash-completion/completions/lumaq-batch
complete_words() {  # complete_words WORD...: what bash offers for the last word, one a line
  (cd "$scratch/files" && bash -c 'source "$1"; shift; COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _lumaq_batch; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@" | sed '/^$/d' | LC_ALL=C sort | paste -sd ' ' -)
}
mkdir -p "$scratch/files/folder"
touch "$scratch/files/"{herd.lmq,herd.csv,risk.svg,risk.png,notes.txt}
check "completion of --tr" "yes yes" \
  "$(for option in --trajectories --trials; do
       grep -qx -- "$option" <<<"$(complete_words lumaq-batch --tr | tr ' ' '\n')" && echo yes ||
         echo no
     done | paste -sd ' ' -)"
check "completion of --plot-risk" "folder risk.png risk.svg" \
  "$(complete_words lumaq-batch --plot-risk '')"
check "completion of the parameter file" "folder herd.lmq" \
  "$(complete_words lumaq-batch --years 10 '')"

# The same commit built again in another folder gives the same package, byte for byte.
rm -rf build-package-again
package build-package-again
again=(build-package-again/package/lumaq_*.deb)
check "reproducible package" "same" \
  "$(cmp "$deb" "${again[0]}" >/dev/null 2>&1 && echo same || echo "differs: $deb ${again[0]}")"

# Lintian, with its pedantic checks: no error and no warning.
lintian --pedantic --info --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
sed 's/^/  lintian: /' "$scratch/lintian.txt"
check "lintian errors and warnings" "0" "$(grep -Ec '^[EW]: ' "$scratch/lintian.txt" || true)"
check "lintian hardening tags of any level" "0" \
  "$(grep -Ec '^[A-Z]: [^ ]+ hardening-' "$scratch/lintian.txt" || true)"
for size in 16 32 48 64 128 256; do
  check "icon ${size}x${size}" "PNG image data, $size x $size" \
    "$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/lumaq.png" | cut -d, -f1,2)"
done
check "scalable icon" "SVG Scalable Vector Graphics image" \
  "$(file -b "$root/usr/share/icons/hicolor/scalable/apps/lumaq.svg")"
check "desktop-file-validate" "" \
  "$(desktop-file-validate "$root/usr/share/applications/lumaq.desktop" 2>&1 || echo "status $?")"
metainfo=$root/usr/share/metainfo/org.example.lumaq.metainfo.xml
check "appstreamcli validate" "✔ Validation was successful." \
  "$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1 | sed '/^$/d' ||
     echo "status $?")"
check "release in the metainfo" "1" "$(grep -c "<release version=\"$version\" date=\"" "$metainfo")"

# The licence of every file of the repository, by the REUSE conventions.
if command -v reuse >/dev/null; then
  reuse_output=$(reuse lint 2>&1) && reuse_status=0 || reuse_status=$?
  check "reuse lint" "0" "$reuse_status"
  ((reuse_status == 0)) || echo "$reuse_output"
else
  echo "check-package: reuse lint skipped: reuse is not installed (tools/install-deps.sh --package)"
fi

echo "package check of $deb: $passed passed, $failed failed"
((failed == 0))
