# The naive reference of the surface device context's text and polygons; it loads the face with
# FreeType itself.
target_sources(testsupport PRIVATE VidRefGdi.cpp)
pkg_check_modules(VIDREF_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(testsupport PRIVATE PkgConfig::VIDREF_FREETYPE)
