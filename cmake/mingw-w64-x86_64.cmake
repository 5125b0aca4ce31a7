# Cross build of the Windows x64 plug-in file and its test suite with Debian's
# MinGW-w64 toolchain; the tests run under Wine through CTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HEXLUME_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which the win32 model of
# GCC 12 lacks. Static linking keeps winpthread inside each binary.
set(CMAKE_C_COMPILER ${HEXLUME_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HEXLUME_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HEXLUME_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${HEXLUME_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${HEXLUME_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every test program runs under Wine, in a prefix private to this build.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-run ${CMAKE_BINARY_DIR}/wineprefix)

# Test programs carry their C++ runtime too, so Wine needs no DLL search path.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
