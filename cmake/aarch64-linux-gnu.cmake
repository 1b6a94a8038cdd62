# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu compiler and the arm64
# development packages of a multiarch system (/usr/lib/aarch64-linux-gnu). Built programs run
# through qemu-aarch64, so the tests run on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
# Headers and libraries come from the multiarch folders only; tools from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
