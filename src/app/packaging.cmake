# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cmake --preset package, then cpack --preset deb): what cmake --install puts
# in place, under /usr, with both programs stripped and the libraries they need worked out by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumaq)
set(CPACK_PACKAGE_VENDOR "Lumaq")
set(CPACK_PACKAGE_CONTACT "Lumaq developers <lumaq@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "stochastic simulation of an animal population by age class")
# Lines of at most 79 columns, so that with the leading blank of the control file each line
# holds at most 80.
set(CPACK_PACKAGE_DESCRIPTION
    "Lumaq runs an individual-based stochastic simulation of the female population
of an animal species, the Selkarn, age class by age class, year by year and
trial by trial. Fill a table of 16 age classes with the natural mortality, the
added mortality, the chance of a female birth and the number of females,
choose years and trials, and run. Parameters are kept in small .lmq text
files. lumaq is the window; lumaq-batch runs the same model without a window,
for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumaq.example.org/")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The time stamps of the package's files come from SOURCE_DATE_EPOCH (the date of the last
# commit when it is not set), so that two packages of one commit are the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package/source_date.cmake)
include(CPack)
