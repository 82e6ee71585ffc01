# Install rules (GNUInstallDirs) and the Debian package (CPack). Under the prefix:
#   lib/nuvra/                 the program folder: Nuvra, cef/ (nuvra_cef_alt and the Chromium runtime layout,
#                              links into the installed Qt WebEngine), the package marker in a package build
#   bin/nuvra                  the launcher, a link to the program
#   share/applications/<id>.desktop, share/icons/hicolor/..., share/metainfo/<id>.metainfo.xml
# The desktop entry names the launcher by its full path under the prefix the install is made to (cmake --install
# --prefix ~/.local as well as the package's /usr), so it is written at install time.

set(NUVRA_PROGRAM_KLASORU ${CMAKE_INSTALL_LIBDIR}/nuvra)
# Debian's libdir is lib/<triplet> for libraries; the program folder is lib/nuvra like other programs' folders.
if(CMAKE_INSTALL_LIBDIR MATCHES "^lib/")
    set(NUVRA_PROGRAM_KLASORU lib/nuvra)
endif()
set(NUVRA_MESAJ_SEMASI nuvram)

# A package build lays the marker beside the program: that install belongs to the package manager and the
# updater leaves it alone. The per-user install from an ordinary build carries none.
option(NUVRA_PAKET "Build for a distribution package (lays the package marker beside the program)" OFF)

install(TARGETS Nuvra RUNTIME DESTINATION ${NUVRA_PROGRAM_KLASORU})
install(TARGETS nuvra_cef_alt RUNTIME DESTINATION ${NUVRA_PROGRAM_KLASORU}/cef)
if(NUVRA_PAKET)
    file(WRITE ${CMAKE_BINARY_DIR}/kurulum/nuvra_paket_kurulumu
        "Bu kurulum paket yoneticisine aittir (dpkg: nuvra); kendini guncellemez.\n")
    install(FILES ${CMAKE_BINARY_DIR}/kurulum/nuvra_paket_kurulumu DESTINATION ${NUVRA_PROGRAM_KLASORU})
endif()

# The Chromium runtime layout of the build's cef/ folder, pointing at the installed Qt WebEngine: the runtime
# marker, the resources and the locales (the package depends on the packages that hold them).
set(NUVRA_QT_KUTUPHANE_KLASORU ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS})
set(NUVRA_QT_VERI_KLASORU ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_DATA})
set(NUVRA_QT_CEVIRI_KLASORU ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})
file(GLOB NUVRA_QT_PAKLARI RELATIVE ${NUVRA_QT_VERI_KLASORU}/resources ${NUVRA_QT_VERI_KLASORU}/resources/*.pak)
set(cef_baglari "libcef.so=${NUVRA_QT_KUTUPHANE_KLASORU}/libQt6WebEngineCore.so.6")
list(APPEND cef_baglari "locales=${NUVRA_QT_CEVIRI_KLASORU}/qtwebengine_locales")
foreach(pak IN LISTS NUVRA_QT_PAKLARI)
    list(APPEND cef_baglari "${pak}=${NUVRA_QT_VERI_KLASORU}/resources/${pak}")
endforeach()
install(CODE "
    set(klasor \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${NUVRA_PROGRAM_KLASORU}/cef\")
    file(MAKE_DIRECTORY \"\${klasor}\")
    foreach(bag IN ITEMS ${cef_baglari})
        string(REPLACE \"=\" \";\" parcalar \"\${bag}\")
        list(GET parcalar 0 ad)
        list(GET parcalar 1 hedef)
        file(REMOVE \"\${klasor}/\${ad}\")
        file(CREATE_LINK \"\${hedef}\" \"\${klasor}/\${ad}\" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${klasor}/\${ad}\")
    endforeach()
    # The launcher: bin/nuvra -> ../lib/nuvra/Nuvra
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/nuvra\")
    file(CREATE_LINK \"../${NUVRA_PROGRAM_KLASORU}/Nuvra\" \"\${bin}/nuvra\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/nuvra\")
    message(STATUS \"Installing: \${bin}/nuvra\")
")

# The desktop entry, written for the prefix of this install.
install(CODE "
    set(NUVRA_BASLATICI \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/nuvra\")
    set(NUVRA_UYGULAMA_KIMLIGI ${NUVRA_UYGULAMA_KIMLIGI})
    set(NUVRA_MESAJ_SEMASI ${NUVRA_MESAJ_SEMASI})
    configure_file(${CMAKE_SOURCE_DIR}/data/${NUVRA_UYGULAMA_KIMLIGI}.desktop.in
        ${CMAKE_BINARY_DIR}/kurulum/${NUVRA_UYGULAMA_KIMLIGI}.desktop @ONLY)
    file(INSTALL ${CMAKE_BINARY_DIR}/kurulum/${NUVRA_UYGULAMA_KIMLIGI}.desktop
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")
configure_file(${CMAKE_SOURCE_DIR}/data/${NUVRA_UYGULAMA_KIMLIGI}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/kurulum/${NUVRA_UYGULAMA_KIMLIGI}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kurulum/${NUVRA_UYGULAMA_KIMLIGI}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/${NUVRA_SIMGE_ADI}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${NUVRA_SIMGE_KLASORU}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The Debian package: build/paket/nuvra_<version>_amd64.deb (./nuvra.sh paket). Its library dependencies come
# from dpkg-shlibdeps; the runtime pieces no library names are added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nuvra)
set(CPACK_PACKAGE_VERSION ${NUVRA_SURUM})
set(CPACK_PACKAGE_VENDOR NuvraBiz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop shell of the NuvraBiz ecosystem")
set(CPACK_PACKAGE_DESCRIPTION
    "Nuvra shows the NuvraBiz ecosystem's identity, messaging and social web apps in one window, with a\n native bridge, a sign-in that survives restarts, badges and desktop notifications.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "NuvraBiz <paket@nuvrabiz.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://nuvrabiz.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt WebEngine's resources and locales, which the runtime layout links to, and its helper process.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webengine6-data, libqt6webenginecore6-bin")
# The keyring that keeps the token key, the notification service, Wayland, the fonts the pages use.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring, dbus-user-session, notification-daemon | notify-osd | dunst, qt6-wayland, xdg-utils, fonts-noto-color-emoji")
set(CPACK_STRIP_FILES ON)
include(CPack)
