#!/usr/bin/env bash
# Builds the Debian package (cpack --preset deb, in build/) and checks it: its file
# list, its control fields, both programs stripped and running from the package, and the menu
# entry, AppStream entry, file type, icons and manuals as the package holds them.
# Needs the extras of tools/install-deps.sh --package. Run from anywhere in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    { echo "check-package: $tool is missing: run tools/install-deps.sh --package" >&2; exit 1; }
done

# The build folder as it is (with or without the tests), or the programs preset when there is none.
[[ -f build/CMakeCache.txt ]] || cmake --preset programs >/dev/null
cmake --build build
rm -rf build/package
cpack --preset deb
shopt -s nullglob
debs=(build/package/lumaq_*.deb)
if ((${#debs[@]} != 1)); then
  echo "check-package: expected one lumaq_*.deb in build/package, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build/CMakeCache.txt)
arch=$(dpkg --print-architecture)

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
check "file name" "build/package/lumaq_${version}-1_${arch}.deb" "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package" "lumaq" "$(field Package)"
check "Version" "${version}-1" "$(field Version)"
check "Architecture" "$arch" "$(field Architecture)"
check "Section" "science" "$(field Section)"
check "Priority" "optional" "$(field Priority)"
check "Maintainer set" "yes" "$([[ -n "$(field Maintainer)" ]] && echo yes || echo no)"
check "Description" "stochastic simulation of an animal population by age class" \
  "$(field Description | head -n 1)"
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
./usr/share/applications/lumaq.desktop
./usr/share/icons/hicolor/128x128/apps/lumaq.png
./usr/share/icons/hicolor/16x16/apps/lumaq.png
./usr/share/icons/hicolor/256x256/apps/lumaq.png
./usr/share/icons/hicolor/32x32/apps/lumaq.png
./usr/share/icons/hicolor/48x48/apps/lumaq.png
./usr/share/icons/hicolor/64x64/apps/lumaq.png
./usr/share/icons/hicolor/scalable/apps/lumaq.svg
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

# The packaged files themselves.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for program in lumaq lumaq-batch; do
  description=$(file -b "$root/usr/bin/$program")
  check "$program is a stripped ELF program" "yes" \
    "$([[ $description == ELF\ 64-bit* && $description == *", stripped"* ]] && echo yes ||
      echo "no: $description")"
  check "$program(1)" "yes" \
    "$(gzip -dc "$root/usr/share/man/man1/$program.1.gz" | grep -q '^\.SH OPTIONS' && echo yes || echo no)"
done
# Both programs run from the package: the window program answers without a display.
check "lumaq --version" "lumaq $version" \
  "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lumaq" --version)"
check "lumaq-batch --version" "lumaq-batch $version" \
  "$("$root/usr/bin/lumaq-batch" --version | head -n 1)"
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

echo "package check of $deb: $passed passed, $failed failed"
((failed == 0))
