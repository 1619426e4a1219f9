# The Debian package and the RPM, built by CPack in the build folder
# (scripts/package.sh: `cpack -G DEB`, `cpack -G RPM`). Both hold what
# `cmake --install` installs under /usr; the Debian package adds what Debian
# asks of every package (the copyright file, a Debian changelog, lintian's
# overrides), kept out of the RPM.
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(CPACK_PACKAGE_CONTACT "Tavrin developers <dev@tavrin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration utility for the gaming mouse")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Finds the mouse (USB cable or 2.4 GHz receiver), follows hot-plug and\n"
    "keeps its five onboard profiles: buttons, DPI levels, polling rate,\n"
    "lighting, power, debounce, lift-off and wake-up. Includes a macro\n"
    "recorder and library, the battery and an on-screen display, and the\n"
    "tavrinctl command-line tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "udev")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/data/debian/postinst ${PROJECT_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The Debian changelog (one entry a release, pointing to CHANGELOG.md),
# compressed without a name or time in the header.
set(TAVRIN_DEBIAN_CHANGELOG "")
foreach(version date kind IN ZIP_LISTS TAVRIN_RELEASE_VERSIONS TAVRIN_RELEASE_DATES TAVRIN_RELEASE_KINDS)
  execute_process(COMMAND date -u -R -d ${date} OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(distribution unstable)
  if(kind STREQUAL "development")
    set(distribution UNRELEASED)
  endif()
  string(APPEND TAVRIN_DEBIAN_CHANGELOG
      "tavrin (${version}) ${distribution}; urgency=medium\n\n"
      "  * Version ${version}: what changed is in /usr/share/doc/tavrin/CHANGELOG.md.\n\n"
      " -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n\n")
endforeach()
set(TAVRIN_DEBIAN_EXTRA ${PROJECT_BINARY_DIR}/debian-extra)
set(TAVRIN_DEBIAN_DOC ${TAVRIN_DEBIAN_EXTRA}/usr/share/doc/tavrin)
file(MAKE_DIRECTORY ${TAVRIN_DEBIAN_DOC} ${TAVRIN_DEBIAN_EXTRA}/usr/share/lintian/overrides)
file(WRITE ${TAVRIN_DEBIAN_EXTRA}/changelog "${TAVRIN_DEBIAN_CHANGELOG}")
execute_process(COMMAND ${TAVRIN_GZIP} -9nc ${TAVRIN_DEBIAN_EXTRA}/changelog
                OUTPUT_FILE ${TAVRIN_DEBIAN_DOC}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${TAVRIN_DEBIAN_EXTRA}/changelog)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright ${TAVRIN_DEBIAN_DOC}/copyright COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
               ${TAVRIN_DEBIAN_EXTRA}/usr/share/lintian/overrides/tavrin COPYONLY)
# CPack reads this file once per generator: the Debian files join only the .deb.
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackagingPerGenerator.cmake.in
               ${PROJECT_BINARY_DIR}/PackagingPerGenerator.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackagingPerGenerator.cmake)

# The RPM (Fedora, openSUSE): the same files; the libraries it needs are found
# by rpmbuild, udevadm is asked for by path (Fedora's systemd-udev and
# openSUSE's udev both hold it); the system's folders stay the system's.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-proprietary")
set(CPACK_RPM_PACKAGE_GROUP "Hardware/Mouse")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_REQUIRES "/usr/bin/udevadm")
set(CPACK_RPM_POST_INSTALL_SCRIPT_FILE ${PROJECT_SOURCE_DIR}/data/rpm/post)
set(CPACK_RPM_POST_UNINSTALL_SCRIPT_FILE ${PROJECT_SOURCE_DIR}/data/rpm/postun)
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/lib/udev /usr/lib/udev/rules.d /usr/lib/systemd /usr/lib/systemd/user
    /usr/share/applications /usr/share/metainfo /usr/share/bash-completion
    /usr/share/bash-completion/completions /usr/share/icons /usr/share/icons/hicolor
    /usr/share/man /usr/share/man/man1 /usr/share/gnome-shell /usr/share/gnome-shell/extensions)
foreach(size IN LISTS TAVRIN_ICON_SIZES)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
       /usr/share/icons/hicolor/${size}x${size} /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
# Its times are the commit's too (SOURCE_DATE_EPOCH).
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define use_source_date_epoch_as_buildtime 1\n%define clamp_mtime_to_source_date_epoch 1")
include(CPack)
