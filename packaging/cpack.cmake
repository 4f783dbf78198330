# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (make deb): one binary package with the three programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvx3180-programmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KVX3180 Programmer developers")
set(CPACK_PACKAGE_CONTACT "KVX3180 Programmer developers <dev@kvx3180.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for the KVX3180 GSM/GPS controller")
# Lines of the long description stay under 80 characters, as Debian wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A desktop programmer for the KVX3180 GSM/GPS security and tracking\n"
    "controller. An installer plugs the controller into a serial port, edits\n"
    "its settings in one window (GSM connections, clock and test messages,\n"
    "power, GPS tracking, the arming input with its touch-memory keys, alarm\n"
    "inputs, relays and outputs), then programs the controller with\n"
    "verification, reads it back, or compares it.\n"
    "\n"
    "The package also holds kvx3180-cli, a command-line tool for scripts, and\n"
    "kvx3180-sim, a simulated controller for trying the programs without\n"
    "hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories the package creates are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt libraries only recommend their platform plugins; the window cannot start without them.
if(KVX_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
# Russian texts on the buttons of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, qt6-translations-l10n")

include(CPack)
