# The Debian package: `cpack -G DEB` in the build directory (or the `package` target) writes
# telescope-calc_<version>_<arch>.deb, which `apt-get install ./telescope-calc_*.deb` installs with
# everything it needs.
set(TELESCOPE_PACKAGE_MAINTAINER "Telescope Calculator developers <developers@telescopecalc.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telescope-calc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TELESCOPE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "From the diameters and optical powers of a refractor's objective and eyepiece,"
    "the calculator works out the focal lengths of both lenses, the magnification,"
    "the limiting stellar magnitude, the resolving power in arcseconds, the relative"
    "aperture and the light-gathering power. Its window is in Russian and can be"
    "driven from the keyboard alone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The program links only its own static libraries and the system's Qt, so the search path that
# qt_standard_project_setup() gives installed programs ($ORIGIN/../lib) would only make the loader
# look in /usr/bin and /usr/lib before the system's library folders.
set_property(TARGET telescope-calc PROPERTY INSTALL_RPATH "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries the executable links (the Qt 6 widget, gui and core libraries,
# the C and C++ run-times). The X11 platform plugin comes with libqt6gui6. Nothing links Tahoma, so
# its package is named here: the window's captions are set in it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")
# A build for another processor (cmake/LinuxCross.cmake) has the target's libraries unpacked but no
# dpkg database of the target to ask which package and version provides each one, as
# dpkg-shlibdeps would. The packages are those of the x86-64 build, under the same names on every
# Debian architecture; the versions are what dpkg-shlibdeps writes there, which every Debian 12
# architecture's packages meet. tst_package holds the x86-64 package's Depends to this line, and
# the cross build's program's libraries to it.
set(TELESCOPE_LINKED_PACKAGES
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.1.2), libqt6widgets6 (>= 6.3.0), libstdc++6 (>= 11)")
if(CMAKE_CROSSCOMPILING)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TELESCOPE_DEBIAN_ARCH})
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${TELESCOPE_LINKED_PACKAGES}, ")
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# Native Wayland windows and desktop themes and input methods; without them Qt falls back to X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-qpa-plugins")

include(CPack)
