# The system libraries the programs call, taken from the static archives their Debian development
# packages ship. A shared library costs every process start its own mappings, relocations and
# first-touch page faults (about a quarter of a millisecond each on a small VM, a dozen of them
# before main); an archive adds only the code that is called to the program's own pages.
# Each one is an imported target gs_archive::<name> carrying its headers and the archives it needs
# in turn, so the link line orders them. Box2D and mpg123 ship no archive and stay shared, and so
# do the libraries opened by name at run time (SDL2, EGL, OpenAL, curl, libzip).

function(gs_system_archive name file)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEPS" ${ARGN})
  find_library(GS_ARCHIVE_${name} NAMES ${file} NO_CACHE REQUIRED)
  add_library(gs_archive::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(gs_archive::${name} PROPERTIES
    IMPORTED_LOCATION "${GS_ARCHIVE_${name}}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_DEPS}")
endfunction()

pkg_check_modules(GS_FREETYPE_FLAGS REQUIRED freetype2)

gs_system_archive(z libz.a)
gs_system_archive(png libpng16.a DEPS gs_archive::z m)
gs_system_archive(jpeg libjpeg.a)
gs_system_archive(gif libgif.a)
gs_system_archive(brotlicommon libbrotlicommon.a)
gs_system_archive(brotlidec libbrotlidec.a DEPS gs_archive::brotlicommon)
gs_system_archive(freetype libfreetype.a INCLUDES "${GS_FREETYPE_FLAGS_INCLUDE_DIRS}"
                  DEPS gs_archive::png gs_archive::brotlidec gs_archive::z m)
gs_system_archive(ogg libogg.a)
gs_system_archive(vorbisidec libvorbisidec.a DEPS gs_archive::ogg)
gs_system_archive(json_c libjson-c.a)
gs_system_archive(utf8proc libutf8proc.a)
gs_system_archive(ffi libffi.a)
