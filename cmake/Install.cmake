# Installing and packaging: the two programs and their manual pages in the
# GNU directories (so --prefix and DESTDIR work as packagers expect), and a
# Debian package (or a tarball where dpkg is missing) made by cpack.
include(GNUInstallDirs)

# A user's colours live inside the installed kova (kovacfg patches it), so
# an install over it (a rebuild, an upgrade) carries its block into the new
# file, read and written by the tool's own codec. A staged install (DESTDIR,
# as cpack makes one) builds a package, which ships the table as it is.
add_executable(korvala_keep_colours packaging/keep_colours.cpp)
target_link_libraries(korvala_keep_colours PRIVATE korvala_common)
install(CODE "set(KORVALA_KEEP_COLOURS \"$<TARGET_FILE:korvala_keep_colours>\")
set(KORVALA_KEPT_COLOURS \"${PROJECT_BINARY_DIR}/kept-colours\")
set(KORVALA_BINDIR \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
function(korvala_keep_colours step)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  cmake_path(ABSOLUTE_PATH KORVALA_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE bindir)
  execute_process(COMMAND "${KORVALA_KEEP_COLOURS}" ${step} "${bindir}/kova" "${KORVALA_KEPT_COLOURS}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The colours of ${bindir}/kova could not be kept (${step})")
  endif()
endfunction()
korvala_keep_colours(save)
]])
install(TARGETS kova kovacfg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "korvala_keep_colours(restore)")

# Completions, where bash-completion, zsh and fish look for a vendor's. bash
# and fish load a file by the command's name, so each program gets one.
foreach(program kova kovacfg)
  install(FILES completions/kova.bash DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
          RENAME ${program})
  install(FILES completions/kova.fish DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d
          RENAME ${program}.fish)
endforeach()
install(FILES completions/_kova DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions)

# Debian's policy wants manual pages and the changelog compressed; gzip -n
# leaves out the name and time stamp, so a rebuild gives the same bytes.
find_program(KORVALA_GZIP gzip REQUIRED)
set(KORVALA_COMPRESSED)
foreach(doc man/kova.1 man/kovacfg.1 packaging/changelog)
  get_filename_component(name ${doc} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${KORVALA_GZIP} ${PROJECT_SOURCE_DIR}/${doc} ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${doc}
    VERBATIM)
  list(APPEND KORVALA_COMPRESSED ${compressed})
endforeach()
add_custom_target(korvala_compressed_docs ALL DEPENDS ${KORVALA_COMPRESSED})
install(FILES ${PROJECT_BINARY_DIR}/compressed/kova.1.gz ${PROJECT_BINARY_DIR}/compressed/kovacfg.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian keeps a package's licence as its copyright file, beside its changelog.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvala RENAME copyright)
install(FILES ${PROJECT_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvala)

set(CPACK_PACKAGE_NAME korvala)
set(CPACK_PACKAGE_VERSION 1.0a)
set(CPACK_PACKAGE_VENDOR "The Korvala authors")
set(CPACK_PACKAGE_CONTACT "The Korvala authors <korvala@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coloured, sorted, paged directory lister in the manner of DOS")
# Lines within 80 columns, as Debian's control file wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "kova lists a directory sorted by name, extension, date or size in 1 to 6
columns, each entry coloured by its extension or kind, with totals, free space
and volume label, a pause after each screenful or a scrolling viewer, and
plain text for pipes and files. kovacfg is the full-screen tool that edits
the colour table kova carries inside its own executable.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A package ships stripped programs; the debug information stays in the build.
set(CPACK_STRIP_FILES ON)
find_program(KORVALA_SHLIBDEPS dpkg-shlibdeps)
if(KORVALA_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-shlibdeps, the libraries the programs name at packaging time.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageDepends.cmake)
  file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
       CONTENT "set(KORVALA_PROGRAMS \"$<TARGET_FILE:kova>;$<TARGET_FILE:kovacfg>\")
include(\"${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake\")
")
endif()
find_program(KORVALA_DPKG_DEB dpkg-deb)
if(KORVALA_DPKG_DEB)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)

# Removes what the last install put in place (install_manifest.txt), and
# the folders it leaves empty below the prefix, share/doc/korvala among them.
set(KORVALA_INSTALL_DIRS
    ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvala
    ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions ${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions
    ${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt "-DINSTALL_DIRS=${KORVALA_INSTALL_DIRS}"
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)

if(KORVALA_TESTS)
  # These tests install and package from the build directory while other
  # tests run from it; an install that first brought `all` up to date could
  # relink a test program as it starts. The test command builds everything
  # before any test runs.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
  # The installed pair as a user gets it, the manual pages' macros, and the
  # package; each script says what it checks.
  foreach(check install manpages package completions uninstall)
    add_test(NAME Install.${check}
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/${check}_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  endforeach()
  # Each install rewrites the build's one manifest, which the uninstall reads.
  set_tests_properties(Install.install Install.package Install.uninstall PROPERTIES RESOURCE_LOCK install_manifest)
endif()
