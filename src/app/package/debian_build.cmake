# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The build of the Debian package (cmake --preset package): the compiler and linker flags that
# dpkg-buildflags gives a Debian build with every hardening feature (stack protector,
# _FORTIFY_SOURCE, full RELRO and -z now; the source folder mapped to "." for reproducible
# builds), and no compiler identification in the programs (lintian asks for no .comment
# section; the C library's start files carry one too, so the installed programs lose it).
option(LUMAQ_DEBIAN_BUILD "Build for the Debian package, with the flags of dpkg-buildflags" OFF)
if(NOT LUMAQ_DEBIAN_BUILD)
  return()
endif()
find_program(LUMAQ_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${LUMAQ_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(debian_${kind} UNIX_COMMAND "${flags}")
endforeach()
message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} | ${debian_LDFLAGS}")
# The build folder is mapped too (after the source folder's map, so that it wins): the programs
# are then the same bytes from any build folder beside the sources.
add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS} -fno-ident
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
add_link_options(${debian_LDFLAGS})
# Qt's resource compiler writes the time the embedded files were changed (from SOURCE_DATE_EPOCH
# when it runs) from format 2 on; the first format holds none, so the window program's bytes
# do not depend on when its resources were last compiled.
set(LUMAQ_RCC_OPTIONS --format-version 1)
