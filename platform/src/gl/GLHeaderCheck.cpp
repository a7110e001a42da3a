// Holds our own GL declarations to the system's: this file includes both, and is compiled with
// warnings as errors, so a constant of ours with another value (a redefined macro) or a type of
// another kind fails the build, and each cell's type must be that of the function it is bound to.
#include "gl/GLTable.h"

#include <SDL_opengl.h>

#include <type_traits>

#define PL_GL_CHECK_CELL(ret, name, params)                                                                  \
    static_assert(std::is_same<PFN_##name, decltype(&::name)>::value, #name " has another type");
PL_GL_ENTRY_POINTS(PL_GL_CHECK_CELL)
#undef PL_GL_CHECK_CELL
