#!/usr/bin/env bash
# Builds the Debian package from the build tree, runs lintian on it (no
# errors allowed), checks the dependencies that were worked out from the
# binaries, and unpacks it into a temporary root, where its trelvik-cli must
# answer --version and convert a page.
#   debian_package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/out/trelvik_"$version"_*.deb)
status=0

if ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  grep -v 'running with root privileges' "$work/lintian.log"
  echo "lintian reports errors"
  status=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
  [[ $depends == *"$library"* ]] || { echo "Depends lacks $library: $depends"; status=1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
cli=$root/usr/bin/trelvik-cli
[ "$("$cli" --version)" = "Trelvik $version" ] || { echo "trelvik-cli --version failed"; status=1; }
cp "$source/examples/pages/verein.htm" "$work/seite.htm"
"$cli" umlauts "$work/seite.htm"
if cmp -s "$work/seite.htm" "$source/examples/pages/verein.htm"; then
  echo "the page was not converted"
  status=1
fi
cmp -s "$work/seite.htm.kesto_backup" "$source/examples/pages/verein.htm" || {
  echo "the backup is not the original page"
  status=1
}
grep -q '&uuml;\|&auml;\|&ouml;\|&szlig;' "$work/seite.htm" || { echo "no entities written"; status=1; }
# Every library the desktop program needs is found on this system.
if LC_ALL=C ldd "$root/usr/bin/trelvik" | grep -q 'not found'; then
  echo "trelvik lacks libraries:"
  ldd "$root/usr/bin/trelvik" | grep 'not found'
  status=1
fi
exit $status
