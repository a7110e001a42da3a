# What the viewer must not lose: character files never opened for writing, and a window and data
# that printing and exporting leave as they were.
target_sources(figview_tests PRIVATE FigviewRobustnessTest.cpp)

# The program links no game library and nothing that starts SDL or OpenAL: its binary needs
# neither shared library, and holds no application object and no SDL call.
add_test(NAME FigviewLinksNoGameLibrary
  COMMAND sh -c "\
readelf -d \"$1\" | grep NEEDED > /dev/null || { echo 'no NEEDED entries read'; exit 1; }; \
if readelf -d \"$1\" | grep NEEDED | grep -E 'libSDL2|libopenal'; then echo 'Figview needs SDL2 or OpenAL'; exit 1; fi; \
nm \"$1\" | grep -q ' main$' || { echo 'no symbols read'; exit 1; }; \
if nm \"$1\" | grep -E 'g_pTessel|SDL_'; then echo 'Figview references the application object or SDL'; exit 1; fi; \
exit 0"
    sh $<TARGET_FILE:Figview>)
set_tests_properties(FigviewLinksNoGameLibrary PROPERTIES LABELS figview)
