# Installation (cmake --install BUILD [--prefix P]) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS telk telk-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# telk-cli looks for its modules (drawing, HDF5) in ../lib/telk from itself.
install(TARGETS telk-drawing telk-hdf5 LIBRARY DESTINATION lib/telk)
install(FILES data/telk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The Python module, where Debian's python3 finds modules of packages.
if(TARGET telk_python)
  set(TELK_PYTHON_INSTALL_DIR lib/python3/dist-packages/telk)
  install(TARGETS telk_python LIBRARY DESTINATION ${TELK_PYTHON_INSTALL_DIR})
  install(FILES src/python/telk/__init__.py src/python/telk/__init__.pyi src/python/telk/py.typed
          src/python/telk/xarray_backend.py DESTINATION ${TELK_PYTHON_INSTALL_DIR})
  install(DIRECTORY ${PROJECT_BINARY_DIR}/python/telk-${PROJECT_VERSION}.dist-info
          DESTINATION lib/python3/dist-packages)
endif()

# The icon in the sizes of the hicolor theme, drawn by the program's own icon code.
set(TELK_ICONS_DIR ${PROJECT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${TELK_ICONS_DIR}/48x48/apps/telk.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:telk-make-icons>
          ${TELK_ICONS_DIR}
  DEPENDS telk-make-icons
  COMMENT "Drawing the program's icon for the icon theme")
add_custom_target(telk-icons ALL DEPENDS ${TELK_ICONS_DIR}/48x48/apps/telk.png)
install(DIRECTORY ${TELK_ICONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page of telk-cli, made from its own help texts.
set(TELK_MANPAGE ${PROJECT_BINARY_DIR}/telk-cli.1.gz)
add_custom_command(OUTPUT ${TELK_MANPAGE}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-manpage.sh $<TARGET_FILE:telk-cli>
          ${PROJECT_VERSION} > ${PROJECT_BINARY_DIR}/telk-cli.1
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/telk-cli.1
  DEPENDS telk-cli ${PROJECT_SOURCE_DIR}/scripts/make-manpage.sh
  COMMENT "Writing the manual page of telk-cli")
add_custom_target(telk-manpage ALL DEPENDS ${TELK_MANPAGE})
install(FILES ${TELK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME telk)
set(CPACK_PACKAGE_VENDOR "TELK")
set(CPACK_PACKAGE_CONTACT "TELK <telk-support@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "TELK reads RELAP5 input decks and restart-plot files, extracts time histories of plot\n"
  "variables into tables, charts them, writes them out, and animates a schematic of the\n"
  "plant coloured by the results. telk-cli does the same work for scripts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialog texts in Russian are loaded at run time, where shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, ffmpeg, python3-pandas, python3-h5py, python3-xarray")
# The module is built for this python3's ABI (the libraries' packages are found by shlibdeps).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= 3.11), python3 (<< 3.12), python3-numpy")
include(CPack)
