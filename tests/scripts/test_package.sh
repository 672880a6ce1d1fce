#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` from the build directory. Its Depends come from the
# binaries (dpkg-shlibdeps) and name the SDL2 libraries; its files are exactly the install
# tree (cmake --install --strip into a DESTDIR); lintian finds no error and no warning beyond
# the explained ones below; the desktop entry and the AppStream metadata validate clean. And a
# package build (VARKEL_SOURCE_ASSETS=OFF) makes its Assets without writing into the sources.
#
#   bash test_package.sh BUILD_DIR SOURCE_DIR
set -u
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
work="$(mktemp -d /tmp/varkel-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
note() { echo "package: $*"; }

# Lintian warnings the package keeps, each for a reason:
#   (none yet)
explained_warnings=()

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

note "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.txt" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.txt")"
deb="$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "cpack made no .deb: $(cat "$work/cpack.txt")"

note "control: $(basename "$deb")"
dpkg-deb --info "$deb" >"$work/info.txt" || fail "dpkg-deb --info failed"
depends="$(sed -n 's/^ Depends: //p' "$work/info.txt")"
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libc6 libstdc++6; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$library\b" ||
        fail "Depends lacks $library: $depends"
done
if grep -q '^VARKEL_SYSTEM_FONT:STRING=/' "$build/CMakeCache.txt"; then
    printf '%s\n' "$depends" | grep -q "fonts-crosextra-carlito" ||
        fail "the font is a link but Depends lacks fonts-crosextra-carlito: $depends"
fi
font="$(dpkg-deb -c "$deb" | grep '/usr/share/varkel/Assets/Calibri.ttf')"
if grep -q '^VARKEL_SYSTEM_FONT:STRING=/' "$build/CMakeCache.txt"; then
    case "$font" in
        l*" -> ../../fonts/truetype/crosextra/Carlito-Regular.ttf") ;;
        *) fail "the package's font is not a link to the system's font: $font" ;;
    esac
else
    case "$font" in -*) ;; *) fail "the package holds no font of its own: $font" ;; esac
fi
for field in Package Version Architecture Maintainer Section Description; do
    grep -q "^ $field: " "$work/info.txt" || fail "the control file lacks $field"
done

note "content against the install tree"
dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x failed"
# The install script as cpack runs it: stripped, into /usr, with the package's own variable (the
# font a link to the system's file, where the build found one).
DESTDIR="$work/installed" cmake -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_DO_STRIP=1 \
    -DVARKEL_PACKAGE_INSTALL=TRUE -P "$build/cmake_install.cmake" >"$work/install.txt" 2>&1 ||
    fail "the install script failed: $(cat "$work/install.txt")"
tree() { # DIR: every path with kind, mode and link target, and every file's content
    (cd "$1" && find . -mindepth 1 -printf '%p %y %m %l\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
diff <(tree "$work/installed") <(tree "$work/unpacked") >"$work/content-diff.txt" ||
    fail "the package's files differ from the install tree: $(head -n 20 "$work/content-diff.txt")"

note "lintian"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
cat "$work/lintian.txt"
grep -q '^E: ' "$work/lintian.txt" && fail "lintian reports errors"
while read -r tag; do
    known=0
    for explained in "${explained_warnings[@]}"; do [ "$tag" = "$explained" ] && known=1; done
    [ "$known" -eq 1 ] || fail "lintian warning not explained: $tag"
done < <(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$work/lintian.txt")

note "desktop entry and AppStream metadata"
out="$(desktop-file-validate "$work/unpacked/usr/share/applications/org.varkel.varkel.desktop" 2>&1)" ||
    fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out="$(appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/org.varkel.varkel.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate: $out"
printf '%s\n' "$out" | grep -qE '^[EWI]: ' && fail "appstreamcli validate: $out"

note "a package build leaves the sources alone"
# A copy of the sources, so that nothing else running can touch what is checked.
mkdir -p "$work/src"
(cd "$source" && tar --exclude='./build*' --exclude=./Assets --exclude=./.git -cf - .) |
    (cd "$work/src" && tar -xf -) || fail "cannot copy the sources"
touch "$work/marker"
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVARKEL_TESTS=OFF \
    -DVARKEL_SOURCE_ASSETS=OFF >"$work/configure.txt" 2>&1 || fail "configure failed: $(cat "$work/configure.txt")"
cmake --build "$work/build" --target assets -j2 >"$work/build.txt" 2>&1 ||
    fail "building the assets failed: $(tail -n 20 "$work/build.txt")"
[ -f "$work/build/Assets/imgs/logo.png" ] || fail "the package build made no Assets in its build directory"
changed="$(find "$work/src" -newer "$work/marker" | head -n 5)"
[ -z "$changed" ] || fail "the package build wrote into the sources: $changed"
echo "ok"
