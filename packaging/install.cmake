# Installing the game (GNUInstallDirs layout, honouring CMAKE_INSTALL_PREFIX and DESTDIR) and
# packing the install tree as a Debian package (cpack -G DEB).
#
# The tree: the game and the level tool in the binary directory; Assets (from the build
# directory), the campaign, the sample user levels and the shipped level collections under
# <datadir>/varkel; the desktop entry, icons, AppStream metadata, manual pages, licence and
# changelog where the desktop and Debian look for them; the compiled translations under
# <datadir>/locale. The game finds <datadir>/varkel from its own directory (see main.cpp).

set(VARKEL_APP_ID org.varkel.varkel)
set(VARKEL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/varkel)
# Directories made by the install are 755 whatever the umask, as Debian expects.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The font is Debian's Carlito, which gen-assets copies into Assets. The Debian package links
# to the system's file instead of holding a second copy (and depends on the font package):
# there the link always resolves. Every other install (any prefix, DESTDIR trees run in place,
# trees moved elsewhere) holds the copy, so that the tree works wherever it is put.
set(VARKEL_SYSTEM_FONT_DEFAULT "")
if(EXISTS /usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf)
  set(VARKEL_SYSTEM_FONT_DEFAULT /usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf)
endif()
set(VARKEL_SYSTEM_FONT "${VARKEL_SYSTEM_FONT_DEFAULT}" CACHE STRING
    "System font file the installed Assets/Calibri.ttf links to (empty: install the copy)")

install(TARGETS varkel varkel-maps RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(VARKEL_SYSTEM_FONT)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/Assets/ DESTINATION ${VARKEL_DATA_DIR}/Assets
          PATTERN Calibri.ttf EXCLUDE PATTERN Calibri-LICENSE.txt EXCLUDE)
  # cpack runs this with VARKEL_PACKAGE_INSTALL set (CPACK_CUSTOM_INSTALL_VARIABLES below).
  # The link is relative, so that the tree stays whole wherever the package manager unpacks it.
  install(CODE "
    set(assets \"\${CMAKE_INSTALL_PREFIX}/${VARKEL_DATA_DIR}/Assets\")
    if(VARKEL_PACKAGE_INSTALL)
      file(RELATIVE_PATH target \"\${assets}\" \"${VARKEL_SYSTEM_FONT}\")
      message(STATUS \"Installing: \$ENV{DESTDIR}\${assets}/Calibri.ttf -> \${target}\")
      file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${assets}/Calibri.ttf\" SYMBOLIC)
    else()
      file(INSTALL \"${CMAKE_BINARY_DIR}/Assets/Calibri.ttf\" \"${CMAKE_BINARY_DIR}/Assets/Calibri-LICENSE.txt\"
           DESTINATION \"\${assets}\")   # file(INSTALL) adds DESTDIR itself
    endif()")
else()
  install(DIRECTORY ${CMAKE_BINARY_DIR}/Assets/ DESTINATION ${VARKEL_DATA_DIR}/Assets)
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR}
        FILES_MATCHING PATTERN "*.mo")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Maps/ DESTINATION ${VARKEL_DATA_DIR}/Maps
        FILES_MATCHING PATTERN "*.map")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/UserMaps/ DESTINATION ${VARKEL_DATA_DIR}/UserMaps
        FILES_MATCHING PATTERN "*.map")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Collections/ DESTINATION ${VARKEL_DATA_DIR}/Collections
        FILES_MATCHING PATTERN "*.txt")

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VARKEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VARKEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${VARKEL_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/varkel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog go compressed with no time stamp inside, as Debian wants.
set(VARKEL_GZIPPED)
foreach(file varkel.6 varkel-maps.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/packaging/${file}
            ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${file}
    VERBATIM)
  list(APPEND VARKEL_GZIPPED ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${VARKEL_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/varkel.6.gz ${CMAKE_BINARY_DIR}/packaging/varkel-maps.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: exactly the install tree under /usr.
set(CPACK_PACKAGE_NAME varkel)
set(CPACK_PACKAGE_VENDOR "the varkel. developers")
set(CPACK_PACKAGE_CONTACT "varkel. developers <varkel@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "box-pushing puzzle in a flooded warehouse")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian puts the programs of section "games" in /usr/games: a build configured with
# -DCMAKE_INSTALL_BINDIR=games makes that package; the default layout's package goes to "misc".
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
else()
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VARKEL_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-crosextra-carlito)
  set(CPACK_CUSTOM_INSTALL_VARIABLES VARKEL_PACKAGE_INSTALL=TRUE)
endif()
set(CPACK_PACKAGE_DESCRIPTION "Push the crates onto the targets, one at a time. A crate pushed into open
water sinks and becomes floor, so water can be bridged. A timed and scored
campaign with saves and a medal table, training levels of three difficulty
levels, and a level editor for the player's own levels. The game speaks
Polish and English.")
include(CPack)
