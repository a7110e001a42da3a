# The creature core's and the character figures' test support, one block per owner; add a file at
# the end of your block.
add_library(creaturesupport STATIC CreatureSupport.cpp)
target_link_libraries(creaturesupport PUBLIC worldsupport sessionsupport areasupport uidata tkpack_builder tkgame tkdata testsupport tesselsupport rulefixture GTest::gtest)
target_include_directories(creaturesupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# ---- owner AnimA ----
target_sources(creaturesupport PRIVATE PaperDollBamBuilder.cpp)
# ---- end owner AnimA ----

# ---- owner CreFile ----
# ---- end owner CreFile ----

# ---- owner CreArea ----
# ---- end owner CreArea ----

# ---- owner CreWalk ----
# ---- end owner CreWalk ----

# ---- owner CreRender ----
# ---- end owner CreRender ----

# ---- owner Demo ----
# ---- end owner Demo ----
