# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks that everything is where Linux looks for it:
# the programs, lumaq-batch's drawing module, their manuals, the bash completion, the documents,
# and for desktops the menu entry, the icons, the AppStream entry and the file type of ".lmq"
# files, each passing its validator without a word. A missing validator fails the test and names the package to install.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected bin/lumaq-batch ${MODULE_DIR}/lumaq-drawing.so share/man/man1/lumaq-batch.1.gz
    share/bash-completion/completions/lumaq-batch
    share/doc/lumaq/README.md share/doc/lumaq/copyright)
file(GLOB examples RELATIVE "${SOURCE}/examples" "${SOURCE}/examples/*.lmq")
foreach(example IN LISTS examples)
  list(APPEND expected share/doc/lumaq/examples/${example})
endforeach()
if(WITH_UI)
  list(APPEND expected bin/lumaq share/man/man1/lumaq.1.gz
       share/applications/lumaq.desktop
       share/metainfo/org.example.lumaq.metainfo.xml
       share/mime/packages/lumaq.xml
       share/icons/hicolor/scalable/apps/lumaq.svg)
  foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/lumaq.png)
  endforeach()
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ\n  installed: ${installed}\n  expected:  ${expected}")
endif()

# Runs a validator that must exit 0 and print nothing but what `quiet` allows.
function(check_quiet package quiet)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status STREQUAL "No such file or directory")
    message(FATAL_ERROR "${ARGV2} is missing: install ${package} (tools/install-deps.sh)")
  endif()
  set(rest "${out}")
  if(NOT quiet STREQUAL "")
    string(REGEX REPLACE "${quiet}" "" rest "${out}")
  endif()
  if(NOT status EQUAL 0 OR NOT rest STREQUAL "")
    message(FATAL_ERROR "${ARGN} (status ${status}):\n${out}")
  endif()
endfunction()

# Each manual page: a gzip'd roff page of section 1 with the program's name, options and version.
foreach(program IN ITEMS lumaq-batch lumaq)
  if(program STREQUAL "lumaq" AND NOT WITH_UI)
    continue()
  endif()
  execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/${program}.1.gz"
                  RESULT_VARIABLE status OUTPUT_VARIABLE page)
  string(TOUPPER "${program}" upper)
  foreach(needle ".TH ${upper} \"1\"" ".SH NAME" ".SH OPTIONS" "\\-\\-help" "${VERSION}")
    string(FIND "${page}" "${needle}" at)
    if(NOT status EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "the manual page ${program}(1) lacks ${needle}")
    endif()
  endforeach()
endforeach()

# The installed lumaq-batch finds its drawing module where it was installed, and draws.
execute_process(COMMAND "${PREFIX}/bin/lumaq-batch" --years 5 --trials 10 --seed 1 --quiet
                        --plot-risk "${PREFIX}/risk.svg" "${SOURCE}/examples/declining_herd.lmq"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
set(at -1)
if(EXISTS "${PREFIX}/risk.svg")
  file(READ "${PREFIX}/risk.svg" chart LIMIT 100)
  string(FIND "${chart}" "<?xml" at)
endif()
if(NOT status EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "the installed lumaq-batch does not draw (status ${status}): ${error}")
endif()

if(WITH_UI)
  check_quiet(desktop-file-utils "" desktop-file-validate
              "${PREFIX}/share/applications/lumaq.desktop")
  check_quiet(appstream "^\n*[^\n]*Validation was successful.\n*$"
              appstreamcli validate --no-net --pedantic --no-color
              "${PREFIX}/share/metainfo/org.example.lumaq.metainfo.xml")
  file(READ "${PREFIX}/share/applications/lumaq.desktop" entry)
  foreach(line "Exec=lumaq %f" "Icon=lumaq" "MimeType=application/x-lumaq-parameters;")
    string(FIND "${entry}" "${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "menu entry lacks ${line}")
    endif()
  endforeach()
  # The file type, compiled as a desktop does: "*.lmq" names it.
  file(MAKE_DIRECTORY "${PREFIX}/mime-check/packages")
  file(COPY "${PREFIX}/share/mime/packages/lumaq.xml" DESTINATION "${PREFIX}/mime-check/packages")
  # It notes that the scratch folder is not among the folders desktops search.
  check_quiet(shared-mime-info "^\n*Note that '[^']*' is not in the(.|\n)*$"
              update-mime-database "${PREFIX}/mime-check")
  file(STRINGS "${PREFIX}/mime-check/globs2" globs REGEX "lumaq")
  if(NOT globs STREQUAL "50:application/x-lumaq-parameters:*.lmq")
    message(FATAL_ERROR "the MIME database does not map *.lmq: ${globs}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
