# `cpack -G DEB` in a build tree (make package) makes a Debian package of what the
# install rules name: korimo, korimo-cli, the menu entry, the icon, the project MIME
# type and the user guide. Debian's own triggers refresh the menu, icon and MIME
# caches, so the package needs no maintainer scripts.
set(CPACK_PACKAGE_NAME korimo)
set(CPACK_PACKAGE_VENDOR "Korimo")
set(CPACK_PACKAGE_CONTACT "Korimo maintainers <maintainers@korimo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Network diagram editor for construction projects")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Korimo edits the works of a construction project, analyses its critical path and\n"
  "draws the time-scaled double-code network, the single-code chart and the Gantt\n"
  "chart with a resource curve, for printing and picture export. korimo-cli reads,\n"
  "analyses and renders the same project files without windows.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Libraries from the linked binaries (dpkg-shlibdeps), plus what is loaded at run time:
# the Chinese faces the drawings ask for and Qt's own Chinese dialog texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")

include(CPack)
