# Where cmake --install puts the program, its manual page and its documents
# (under CMAKE_INSTALL_PREFIX, /usr/local by default), and the Debian
# package cpack -G DEB makes of the same files (under /usr).
# Installing and packing need only the program, not the tests and
# benchmarks that "all" builds: build the brindlex target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS brindlex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/brindlex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brindlex maintainers <maintainers@brindlex.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen offline reader for QWK mail packets")
set(CPACK_PACKAGE_DESCRIPTION
    "Brindlex reads and answers the mail of bulletin-board systems offline.\n"
    "It opens QWK mail packets (ZIP, ARJ or LHA archives), shows their\n"
    "conferences and messages on an 80 x 25 terminal screen with keyboard and\n"
    "mouse, lets replies be written in the user's own editor, and packs them\n"
    "into the reply packet to upload. Read marks can be written back into the\n"
    "packet. Packets of the Spitfire BBS Lakota door get net status, deletion\n"
    "of answered messages and conference add and drop requests.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
# The libraries the program links (the terminfo library among them) come
# from dpkg-shlibdeps; the ZIP tools are needed for every default packet,
# the others only for ARJ and LHA packets.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zip, unzip")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "arj, p7zip-full, lhasa, jlha-utils")
include(CPack)
