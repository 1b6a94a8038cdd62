# The desktop's own backends, built into kestrune_platform: the XDG folders and their lock, the
# address opener, the permission question, the ads backend with the house banner, and the
# system's fonts through fontconfig.
pkg_check_modules(DESKTOP_FONTS REQUIRED IMPORTED_TARGET fontconfig)
set(KESTRUNE_BACKEND_DIRS engine/platform/desktop)
set(KESTRUNE_BACKEND_DEPS PkgConfig::DESKTOP_FONTS)
