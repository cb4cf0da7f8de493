# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are read off the
# program's shared libraries (dpkg-shlibdeps); the plugins Qt loads at run time for X11 and for
# printing come with those same packages (libqt6gui6, libqt6printsupport6).

set(TARVELO_PACKAGE_MAINTAINER "Tarvelo maintainers <tarvelo@kovra.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelo)
set(CPACK_PACKAGE_VENDOR kovra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop player for uncompressed PCM WAV files")
# Lines of at most 80 columns, as Debian's control files keep them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tarvelo plays uncompressed PCM WAV files. Its window shows a directory tree,"
    "the WAV files of the chosen directory and a transport panel: play, pause,"
    "stop and repeat a file, or play the directory's files in order or shuffled,"
    "at a rate, pitch and volume of your choice. Sound goes through PulseAudio or"
    "PipeWire, or ALSA.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
