# Shared by build-web.sh and build-windows.sh: fetches Debian's qt6-base source package once and
# builds a static Qt for another target from it, kept under ~/.cache/kurun/ and keyed by the Qt
# version, the target and a hash of the options, so later runs only build the program.
# Source this file; it defines functions and sets no options of its own.

KURUN_CACHE="${KURUN_CACHE:-$HOME/.cache/kurun}"

kurun_sudo() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Installs the named Debian packages that are missing. The web and Windows builds run side by
# side in CI and apt takes one caller at a time: they queue on a lock of their own (and wait
# for any other apt user), and each looks again for what is missing once it holds the lock.
kurun_apt_missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
kurun_apt_install() {
    [ -z "$(kurun_apt_missing "$@")" ] && return 0
    mkdir -p "$KURUN_CACHE"
    (
        flock 8
        local missing
        mapfile -t missing < <(kurun_apt_missing "$@")
        [ ${#missing[@]} -eq 0 ] && exit 0
        echo "Installing: ${missing[*]}"
        kurun_sudo apt-get -o DPkg::Lock::Timeout=600 update
        DEBIAN_FRONTEND=noninteractive kurun_sudo apt-get -o DPkg::Lock::Timeout=600 install -y \
            --no-install-recommends "${missing[@]}"
    ) 8>"$KURUN_CACHE/.apt.lock"
}

# Adds a deb-src entry for the archives and suites the machine's deb entries already name,
# unless source entries are there already.
kurun_ensure_deb_src() {
    local files=() f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && files+=("$f")
    done
    if grep -hqsE '^(deb-src|Types:.*deb-src)' "${files[@]}"; then
        return 0
    fi
    local out=/etc/apt/sources.list.d/kurun-deb-src.sources tmp
    tmp=$(mktemp)
    # deb822 stanzas: copy each enabled "Types: deb" stanza with the type changed.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN{RS="";ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Enabled: *no/ {
               sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    # One-line entries.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        grep -hE '^deb ' "$f" | grep -v 'packages.cloud.google.com' |
            sed -E 's/^deb /deb-src /' >>"$tmp.list" || true
    done
    if [ -s "$tmp" ]; then kurun_sudo cp "$tmp" "$out"; fi
    if [ -s "$tmp.list" ]; then kurun_sudo cp "$tmp.list" "${out%.sources}.list"; fi
    rm -f "$tmp" "$tmp.list"
    kurun_sudo apt-get update
}

# Prints the folder of the unpacked qt6-base source, fetching it the first time.
kurun_qt_source() {
    local src="$KURUN_CACHE/src"
    local dir
    dir=$(find "$src/" -maxdepth 1 -type d -name 'qt6-base-*' 2>/dev/null | sort | tail -1)
    if [ -n "$dir" ] && [ -f "$dir/.kurun-unpacked" ]; then
        echo "$dir"
        return 0
    fi
    kurun_apt_install dpkg-dev >&2
    kurun_ensure_deb_src >&2
    mkdir -p "$src"
    # Both targets may ask at once: only one fetches.
    (
        flock 9
        dir=$(find "$src/" -maxdepth 1 -type d -name 'qt6-base-*' | sort | tail -1)
        if [ -z "$dir" ] || [ ! -f "$dir/.kurun-unpacked" ]; then
            (cd "$src" && apt-get source qt6-base) >&2
            dir=$(find "$src/" -maxdepth 1 -type d -name 'qt6-base-*' | sort | tail -1)
            touch "$dir/.kurun-unpacked"
        fi
    ) 9>"$src/.lock"
    find "$src/" -maxdepth 1 -type d -name 'qt6-base-*' | sort | tail -1
}

# The upstream version of the unpacked source, e.g. 6.4.2.
kurun_qt_version() {
    basename "$1" | sed -E 's/^qt6-base-//; s/\+.*//'
}

# kurun_qt_build TARGET JOBS -- CONFIGURE-ARGS... [-- CMAKE-ARGS...]
# Builds and installs Qt once; prints the install prefix. The key covers the arguments and the
# environment variables named in KURUN_QT_KEY_ENV.
kurun_qt_build() {
    local target="$1" jobs="$2"
    shift 3
    local srcdir version hash prefix builddir
    srcdir=$(kurun_qt_source)
    version=$(kurun_qt_version "$srcdir")
    hash=$(printf '%s\n' "$@" "${KURUN_QT_KEY_ENV:-}" | sha256sum | cut -c1-10)
    prefix="$KURUN_CACHE/qt-$version-$target-$hash"
    if [ -f "$prefix/.kurun-complete" ]; then
        echo "$prefix"
        return 0
    fi
    # Asked only whether it is kept.
    [ "${KURUN_QT_CACHED_ONLY:-0}" = 1 ] && return 2
    builddir="$KURUN_CACHE/build/qt-$version-$target-$hash"
    rm -rf "$builddir" "$prefix"
    mkdir -p "$builddir"
    local t0 t1 t2
    t0=$(date +%s)
    (cd "$builddir" && "$srcdir/configure" -prefix "$prefix" "$@") >"$builddir/configure.log" 2>&1 || {
        tail -40 "$builddir/configure.log" >&2
        return 1
    }
    t1=$(date +%s)
    (cd "$builddir" && cmake --build . --parallel "$jobs" && cmake --install .) >"$builddir/build.log" 2>&1 || {
        grep -m20 -B2 -A8 -E 'error|Error' "$builddir/build.log" >&2 || tail -40 "$builddir/build.log" >&2
        return 1
    }
    t2=$(date +%s)
    printf 'configure %ss, build+install %ss, %s jobs on %s\n' $((t1 - t0)) $((t2 - t1)) "$jobs" \
        "$(nproc) cores" >"$prefix/.kurun-build-time"
    cat "$prefix/.kurun-build-time" >&2
    # The installed Qt is all that later builds need; its build folder is gigabytes.
    cp "$builddir/configure.log" "$builddir/build.log" "$prefix/"
    [ "${KURUN_KEEP_QT_BUILD:-0}" = 1 ] || rm -rf "$builddir"
    touch "$prefix/.kurun-complete"
    echo "$prefix"
}

# A folder that looks like an emsdk to Qt's wasm CMake code (a .emscripten naming
# upstream/emscripten, and that folder with emcc beside the rest), made of links over Debian's
# emscripten.
kurun_emsdk_shim() {
    local emsdk="$KURUN_CACHE/emsdk" root f
    root="$emsdk/upstream/emscripten"
    if [ ! -x "$root/emcc" ]; then
        mkdir -p "$root"
        for f in /usr/share/emscripten/* /usr/share/emscripten/.emscripten; do
            ln -sfn "$f" "$root/$(basename "$f")"
        done
        for f in /usr/bin/em*; do
            ln -sfn "$f" "$root/$(basename "$f")"
        done
        printf "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n" >"$emsdk/.emscripten"
    fi
    echo "$emsdk"
}

# Debian's emscripten needs Debian's acorn for its JavaScript optimiser.
kurun_web_env() {
    kurun_apt_install emscripten node-acorn cmake ninja-build qt6-base-dev qt6-base-dev-tools >&2
    EMSDK=$(kurun_emsdk_shim)
    export EMSDK
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

# Prints the prefix of a static Qt for WebAssembly (single-threaded, as every browser runs it).
kurun_web_qt() {
    kurun_web_env
    KURUN_QT_KEY_ENV="emcc $(emcc --version | head -1)" kurun_qt_build wasm "$1" -- \
        -platform wasm-emscripten -static -release -no-feature-thread -qt-host-path /usr \
        -nomake examples -nomake tests -- \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DFEATURE_sql=OFF -DFEATURE_sql_sqlite=OFF
}

kurun_windows_env() {
    kurun_apt_install g++-mingw-w64-x86-64 cmake ninja-build qt6-base-dev qt6-base-dev-tools >&2
}

# A CMake toolchain file for MinGW-w64, written once; prints its path. The posix thread model,
# as Qt's own MinGW builds use.
kurun_mingw_toolchain() {
    local file="$KURUN_CACHE/mingw-w64-x86_64.cmake"
    # On a new machine the cache is not there yet: the key is computed before the source fetch.
    mkdir -p "$KURUN_CACHE"
    cat >"$file.new" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
    if cmp -s "$file.new" "$file"; then rm "$file.new"; else mv "$file.new" "$file"; fi
    echo "$file"
}

# Prints the prefix of a static Qt for 64-bit Windows, cross-built with MinGW-w64.
kurun_windows_qt() {
    kurun_windows_env
    KURUN_QT_KEY_ENV="mingw $(x86_64-w64-mingw32-g++-posix --version | head -1) $(cat "$(kurun_mingw_toolchain)")" \
        kurun_qt_build mingw "$1" -- \
        -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
        -qt-host-path /usr -static -release -nomake examples -nomake tests -- \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_TOOLCHAIN_FILE="$(kurun_mingw_toolchain)" \
        -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_sql_sqlite=OFF
}

# Writes the IPA Font License Agreement, as Debian's copyright file of the IPA fonts carries it
# (its stand-alone License paragraph), to the file OUT.
kurun_ipa_license() {
    awk 'prev == "" && /^License: IPA-1$/ {on = 1; prev = $0; next}
         on && /^(Files|License):/ {exit}
         on {sub(/^ /, ""); if ($0 == ".") $0 = ""; print}
         {prev = $0}' /usr/share/doc/fonts-ipafont-gothic/copyright >"$1"
    [ "$(wc -l <"$1")" -gt 100 ] || { echo "The IPA Font License was not found" >&2; return 1; }
}

# kurun_make_msi FOLDER VERSION ICON OUT.msi: the installer of the files in FOLDER.
kurun_make_msi() {
    local wxs="${4%.msi}.wxs"
    /usr/bin/python3 tools/makewxs.py "$1" "$2" "$3" "$wxs"
    wixl -a x64 -o "$4" "$wxs"
    rm -f "$wxs"
    # wixl writes Japanese texts as empty: set again in UTF-8.
    /usr/bin/python3 tools/msiset.py "$4" "Property:ProductName:Value=ポポラン" \
        "Property:Manufacturer:Value=ポポラン開発チーム" "Shortcut:StartMenu:Name=kurun|ポポラン" \
        "Shortcut:StartMenu:Description=とけいの よみかた"
}
