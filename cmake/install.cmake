# Where cmake --install puts the program, its manual page and its documents
# (under CMAKE_INSTALL_PREFIX, /usr/local by default; the Debian package
# installs the same files under /usr).
# Installing needs only the program, not the tests and benchmarks that
# "all" builds: build the brindlex target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS brindlex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/brindlex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
