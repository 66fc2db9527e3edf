#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, checks that every file is
# in its place, and builds the sample plug-in from the installed header
# through pkg-config, as a plug-in author would.
#   install_tree.sh BUILD_DIR HAS_GUI(0|1) VERSION
set -euo pipefail
build=$1
gui=$2
version=$3
root=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
prefix=$root/opt/trelvik
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/trelvik-cli
  share/man/man1/trelvik-cli.1.gz share/man/de/man1/trelvik-cli.1.gz
  share/bash-completion/completions/trelvik-cli
  include/trelvik/plugin.h share/pkgconfig/trelvik-plugin.pc
  share/doc/trelvik/examples/plugins/README.md share/doc/trelvik/examples/plugins/sample_plugin.c
  share/doc/trelvik/copyright share/doc/trelvik/changelog.gz
)
if [ "$gui" = 1 ]; then
  expected+=(
    bin/trelvik share/man/man1/trelvik.1.gz share/man/de/man1/trelvik.1.gz
    share/applications/de.trelvik.Trelvik.desktop share/metainfo/de.trelvik.Trelvik.metainfo.xml
    share/icons/hicolor/scalable/apps/trelvik.svg
  )
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/trelvik.png")
  done
fi
status=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    echo "missing in the install tree: $file"
    status=1
  fi
done
if [ "$gui" = 1 ]; then
  # Each PNG is drawn at the size of the folder it is installed in.
  for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/trelvik.png"
    dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$png")
    [ "$dims" = "$size $size" ] || { echo "$png is $dims"; status=1; }
  done
fi
[ "$("$prefix/bin/trelvik-cli" --version)" = "Trelvik $version" ] || { echo "--version"; status=1; }

# The pkg-config file is relocatable: it points into this prefix.
cflags=$(PKG_CONFIG_PATH="$prefix/share/pkgconfig" pkg-config --cflags trelvik-plugin)
cc -shared -fPIC -fvisibility=hidden -Wall -Werror $cflags \
  "$prefix/share/doc/trelvik/examples/plugins/sample_plugin.c" -o "$root/PLUGIN01.so"
for symbol in _GetDLLMenu _DoMenuClick _DoIdentName; do
  nm -D --defined-only "$root/PLUGIN01.so" | grep -qw "$symbol" || {
    echo "sample plug-in does not export $symbol"
    status=1
  }
done
exit $status
