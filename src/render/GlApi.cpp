// Loading the renderer's GL functions under names of its own.
#include "render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#endif

namespace qv::render {

bool LoadGlFunctions(void* (*loader)(const char*), GlFunctions& fn, std::string& missing) {
  missing.clear();
#ifdef __EMSCRIPTEN__
  if (!loader) {
    // The WebGL 2 functions are linked: take their addresses.
#define QV_GL_LINKED(ret, name, params) fn.name = reinterpret_cast<ret(QV_GLAPI*) params>(&gl##name);
    QV_GL_FUNCTIONS(QV_GL_LINKED)
#undef QV_GL_LINKED
    return true;
  }
#endif
  if (!loader) {
    missing = "a function loader";
    return false;
  }
#define QV_GL_LOAD(ret, name, params)                                  \
  fn.name = reinterpret_cast<ret(QV_GLAPI*) params>(loader("gl" #name)); \
  if (!fn.name && missing.empty()) missing = "gl" #name;
  QV_GL_FUNCTIONS(QV_GL_LOAD)
#undef QV_GL_LOAD
  return missing.empty();
}

}  // namespace qv::render
