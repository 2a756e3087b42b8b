#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package from a built tree (default: build), installs it with apt-get, checks
# the installed desktop entry and metainfo, proves that both installed programs start and find
# their tables, and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build}")
package=velmora-select
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

rm -f "$build"/${package}_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/${package}_*.deb)

if dpkg-query -W -f='${Status}' $package 2>/dev/null | grep -q 'install ok installed'; then
    $SUDO apt-get remove -y -qq $package >/dev/null
fi
# Everything runs from an empty folder, so nothing can come from the working directory.
scratch=$(mktemp -d)
trap '$SUDO apt-get remove -y -qq $package >/dev/null; rm -rf "$scratch"' EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$deb" >/dev/null
echo "installed $(basename "$deb")"
cd "$scratch"

desktop-file-validate /usr/share/applications/org.velmora.select.desktop
echo "desktop entry: valid"
appstreamcli validate --no-net --no-color /usr/share/metainfo/org.velmora.select.metainfo.xml

# The installed batch tool sizes the example schedule exactly as the one in the build tree does.
schedule=$root/docs/example-schedule.csv
/usr/bin/velmora-size --csv "$schedule" >installed.csv
"$build"/bin/velmora-size --csv "$schedule" >built.csv
cmp installed.csv built.csv
echo "velmora-size: $(($(wc -l <installed.csv) - 1)) sizes, as in the build tree"

# The installed program stays up on the offscreen platform until it is stopped ...
status=0
QT_QPA_PLATFORM=offscreen timeout 2 /usr/bin/velmora 2>offscreen.log || status=$?
if [ $status -ne 124 ]; then
    cat offscreen.log >&2
    echo "velmora ended by itself (status $status)" >&2
    exit 1
fi
echo "velmora: stayed up on the offscreen platform"

# ... and on an X display a user reaches its input window, which needs the tables.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -euo pipefail
    . "$1/scripts/xwindows.sh"
    read -r pid input < <(walktoinput /usr/bin/velmora)
    kill "$pid"' _ "$root"
echo "velmora: reached the input window without a message"
