# Sources of the drawing primitives of the display mode and of the particles.
target_sources(tessel PRIVATE
  CParticle.cpp
  CParticle3d.cpp
  CVidMode_Primitives.cpp
  CVidMode_Primitives16.cpp
  CVidMode_Primitives24.cpp
  CVidMode_Primitives32.cpp
  CVidMode_Primitives3d.cpp
  CVidMode_Text.cpp)
