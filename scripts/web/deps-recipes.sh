# shellcheck shell=bash
# How each browser library is built (sourced by build-deps.sh). Each recipe runs in the
# unpacked Debian source tree and installs with DESTDIR=$STAGE under $PREFIX. A change to a
# recipe (or to common_env) changes that library's cache key, so it is built again.

# Flags every library is compiled with: optimised, no threads (the game is served as plain
# static files, without the cross-origin isolation that wasm threads need).
common_env() {
  export NODE_PATH=/usr/share/nodejs
  export CFLAGS="-O2" CXXFLAGS="-O2" LDFLAGS=""
  # Only the prefix's .pc files, never the desktop's.
  export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig"
  export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
  unset PKG_CONFIG_PATH
}

# emcmake cmake with the settings every CMake-built library shares.
cmake_configure() {
  emcmake cmake -S . -B _build -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
}

cmake_build_install() {
  cmake --build _build -j"$JOBS"
  DESTDIR="$STAGE" cmake --install _build
}

# Writes $STAGE$PREFIX/lib/pkgconfig/NAME.pc for a library that installs none.
write_pc() {
  local name="$1" version="$2" libs="$3" cflags="${4:-}" requires="${5:-}"
  # shellcheck disable=SC2016
  [ -n "$cflags" ] || cflags='-I${includedir}'
  mkdir -p "$STAGE$PREFIX/lib/pkgconfig"
  cat > "$STAGE$PREFIX/lib/pkgconfig/$name.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for the browser build
Version: $version
Requires: $requires
Libs: -L\${libdir} $libs
Cflags: $cflags
EOF
}

recipe_zlib() {
  emconfigure ./configure --static --prefix="$PREFIX"
  emmake make -j"$JOBS" libz.a
  emmake make install DESTDIR="$STAGE"
}

# libpng for the covers (decoded row by row at their shown size), without the SIMD code
# paths and without its programs and tests.
recipe_png() {
  cmake_configure -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include"
  cmake_build_install
}

# FreeType without HarfBuzz (HarfBuzz is built on it, and SDL2_ttf shapes with HarfBuzz).
recipe_freetype() {
  cmake_configure -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_build_install
}

recipe_harfbuzz() {
  cmake_configure -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DCMAKE_CXX_FLAGS="-DHB_NO_MT" \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON
  cmake_build_install
  # Its .pc would add -pthread to every program that links it.
  sed -i 's/ -pthread//' "$STAGE$PREFIX/lib/pkgconfig/harfbuzz.pc"
}

recipe_fribidi() {
  emconfigure ./configure --prefix="$PREFIX" --disable-shared --enable-static --disable-debug \
    --disable-deprecated --host=i686-pc-linux-gnu
  # The Unicode tables come generated in the tarball (lib/*.tab.i).
  emmake make -j"$JOBS" -C lib
  emmake make -C lib install DESTDIR="$STAGE"
  mkdir -p "$STAGE$PREFIX/lib/pkgconfig"
  cp fribidi.pc "$STAGE$PREFIX/lib/pkgconfig/"
}

# SDL2 with its Emscripten backends (video over WebGL, Web Audio, browser events and
# gamepads), without threads.
recipe_sdl2() {
  cmake_configure -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=ON
  cmake_build_install
}

recipe_sdl2_ttf() {
  cmake_configure -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  cmake_build_install
  # Its CMake build installs no .pc for a static library.
  [ -f "$STAGE$PREFIX/lib/pkgconfig/SDL2_ttf.pc" ] ||
    write_pc SDL2_ttf 2.20.1 "-lSDL2_ttf" "-I\${includedir}/SDL2" "sdl2 freetype2 harfbuzz"
}

# CMake's check_type_size cannot read sizes out of Emscripten's output: wasm32's are given.
# Its install directories are given whole (a relative one is taken from the source tree).
recipe_jpeg() {
  cmake_configure -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DCMAKE_INSTALL_BINDIR="$PREFIX/bin" -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib" \
    -DHAVE_SIZE_T=1 -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=1 -DUNSIGNED_LONG=4
  cmake_build_install
  rm -rf "${STAGE:?}$PREFIX/bin" "${STAGE:?}$PREFIX/share/man" "${STAGE:?}$PREFIX/share/doc"
}

# FFmpeg: only the containers and decoders of the song formats (.mp3, .m4a with AAC or ALAC,
# .flac, .ogg with Vorbis or Opus, .wav), reading files, and swresample. No programs, no asm.
recipe_ffmpeg() {
  emconfigure ./configure --prefix="$PREFIX" --enable-cross-compile --target-os=none --arch=x86_32 \
    --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm --objcc=emcc --dep-cc=emcc \
    --disable-asm --disable-inline-asm --disable-x86asm --disable-stripping --disable-runtime-cpudetect \
    --disable-programs --disable-doc --disable-debug --disable-pthreads --disable-w32threads --disable-os2threads \
    --disable-network --disable-autodetect --disable-everything \
    --disable-avdevice --disable-avfilter --disable-swscale --disable-postproc \
    --enable-avformat --enable-avcodec --enable-swresample --enable-avutil \
    --enable-protocol=file \
    --enable-demuxer=mp3,mov,flac,ogg,wav,aac \
    --enable-decoder=mp3,mp3float,aac,aac_fixed,alac,flac,vorbis,opus,pcm_s16le,pcm_s24le,pcm_s32le,pcm_u8,pcm_f32le,pcm_f64le,pcm_s16be,pcm_alaw,pcm_mulaw,adpcm_ms,adpcm_ima_wav \
    --enable-parser=mpegaudio,aac,flac,vorbis,opus \
    --extra-cflags="-O2" --optflags="-O2"
  emmake make -j"$JOBS"
  emmake make install DESTDIR="$STAGE"
}

# Header-only UTF-8 helpers that Debian's TagLib uses instead of its bundled copy.
recipe_utfcpp() {
  mkdir -p "$STAGE$PREFIX/include/utf8cpp"
  cp -r source/utf8.h source/utf8 "$STAGE$PREFIX/include/utf8cpp/"
}

# check_type_size("wchar_t") needs <stddef.h>, whose check fails under Emscripten: wasm32's
# size is given.
recipe_taglib() {
  cmake_configure -DWITH_ZLIB=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_BINDINGS=OFF \
    -DZLIB_ROOT="$PREFIX" -DHAVE_SIZEOF_WCHAR_T=1 -DSIZEOF_WCHAR_T=4 \
    -DCMAKE_CXX_FLAGS="-I$PREFIX/include/utf8cpp"
  cmake_build_install
  rm -rf "${STAGE:?}$PREFIX/bin"
}

# ICU's common and i18n libraries, and a data library cut down to what the game reads: the
# collation tree (root order and every locale's tailoring: song order follows the player's
# language). Normalization (NFD) and character properties are compiled into libicuuc itself.
# Debian's icu-devtools (the same ICU 72) are the native tools of the cross build.
recipe_icu() {
  local keep='coll/*'
  local native="$PWD/_native"
  mkdir -p "$native/config" "$native/bin" "$native/lib"
  local tool
  for tool in icupkg genccode pkgdata genrb gencnval gensprep genbrk gencfu gennorm2 gendict makeconv; do
    [ -x "/usr/bin/$tool" ] && ln -sf "/usr/bin/$tool" "$native/bin/$tool"
  done
  cat > "$native/config/icucross.mk" <<EOF
CROSS_ICU_VERSION=72.1
TOOLEXEEXT=
TOOLBINDIR=$native/bin
TOOLLIBDIR=$native/lib
INVOKE=
PKGDATA_INVOKE_OPTS=
EOF
  # shellcheck disable=SC2016
  printf '%s\n' 'CURR_FULL_DIR?=$(shell pwd | sed '\''s/ /\\ /g'\'')' > "$native/config/icucross.inc"
  cd source || return 1
  emconfigure ./configure --prefix="$PREFIX" --host=i686-pc-linux-gnu --with-cross-build="$native" \
    --enable-static --disable-shared --disable-tools --disable-tests --disable-samples --disable-extras \
    --disable-icuio --disable-layoutex --disable-dyload --with-data-packaging=static
  # The top-level make (not run: it would build the data too) makes these.
  mkdir -p lib bin
  emmake make -j"$JOBS" -C stubdata
  emmake make -j"$JOBS" -C common
  emmake make -j"$JOBS" -C i18n
  emmake make -C common install DESTDIR="$STAGE"
  emmake make -C i18n install DESTDIR="$STAGE"

  # The trimmed data: the items kept from Debian's full data file, as one linkable object.
  local full=data/in/icudt72l.dat trimmed="$PWD/_data/icudt72l.dat"
  mkdir -p _data/items
  icupkg -l "$full" | grep -E "^($(echo "$keep" | sed 's/\*/.*/g; s/ /|/g'))\$" > _data/keep.txt
  icupkg -x _data/keep.txt -d _data/items "$full"
  icupkg -a _data/keep.txt -s _data/items new "$trimmed"
  # genccode names the array after the file: icudt72_dat is the symbol ICU looks for.
  mkdir -p _data/c
  cp "$trimmed" _data/c/icudt72.dat
  genccode -d _data/c _data/c/icudt72.dat
  emcc -O2 -Icommon -c _data/c/icudt72_dat.c -o _data/icudata.o
  emar rcs "$STAGE$PREFIX/lib/libicudata.a" _data/icudata.o
  mkdir -p "$STAGE$PREFIX/share/icu"
  cp "$trimmed" "$STAGE$PREFIX/share/icu/icudt72l-trimmed.dat"
  write_pc icu-uc 72.1 "-licuuc -licudata" "-I\${includedir}"
  write_pc icu-i18n 72.1 "-licui18n" "-I\${includedir}" "icu-uc"
}

# libcrypto alone (the game uses EVP's MD5), portable C, no threads.
recipe_openssl() {
  ./Configure linux-generic32 --prefix="$PREFIX" --libdir=lib --openssldir="$PREFIX/etc/ssl" \
    no-asm no-threads no-shared no-dso no-engine no-async no-sock no-dgram no-ui-console \
    no-afalgeng no-ktls no-secure-memory no-tests no-legacy \
    CC=emcc AR=emar RANLIB=emranlib CFLAGS="-O2" CXXFLAGS="-O2"
  emmake make -j"$JOBS" build_generated
  emmake make -j"$JOBS" libcrypto.a
  mkdir -p "$STAGE$PREFIX/lib" "$STAGE$PREFIX/include"
  cp libcrypto.a "$STAGE$PREFIX/lib/"
  cp -r include/openssl "$STAGE$PREFIX/include/"
  rm -f "$STAGE$PREFIX"/include/openssl/*.in
  local version
  version=$(sed -n 's/^# define OPENSSL_FULL_VERSION_STR "\(.*\)"/\1/p' include/openssl/opensslv.h)
  write_pc libcrypto "$version" "-lcrypto"
}

# stb's image decoder and writer compiled once into libstb.a, as Debian's libstb does.
recipe_stb() {
  mkdir -p "$STAGE$PREFIX/include/stb" "$STAGE$PREFIX/lib"
  cp stb_*.h "$STAGE$PREFIX/include/stb/"
  cat > _stb.c <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
EOF
  emcc -O2 -c _stb.c -o _stb.o
  emar rcs "$STAGE$PREFIX/lib/libstb.a" _stb.o
  write_pc stb 0.0 "-lstb" "-I\${includedir}/stb"
}

recipe_nlohmann_json() {
  cmake_configure -DJSON_BuildTests=OFF -DJSON_Install=ON -DJSON_MultipleHeaders=ON
  cmake_build_install
}

recipe_glm() {
  cmake_configure -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
  cmake_build_install
}

recipe_kissfft() {
  cmake_configure -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=ON \
    -DKISSFFT_OPENMP=OFF -DKISSFFT_DATATYPE=float
  cmake_build_install
}
