// Loading the renderer's GL functions under names of its own.
#include "render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#endif

namespace qv::render {
namespace {

template <typename F>
void LoadOne(void* (*loader)(const char*), const char* name, F& fn, std::string& missing) {
  fn = reinterpret_cast<F>(loader(name));
  if (fn == nullptr && missing.empty()) missing = name;
}

}  // namespace

bool LoadGlFunctions(void* (*loader)(const char*), GlFunctions& fn, std::string& missing) {
  missing.clear();
#ifdef __EMSCRIPTEN__
  if (loader == nullptr) {
    // The WebGL 2 functions are linked: take their addresses.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage,bugprone-macro-parentheses): expands the list
#define QV_GL_LINKED(ret, name, params) \
  fn.name = reinterpret_cast<ret(QV_GLAPI*) params>(&gl##name);
    QV_GL_FUNCTIONS(QV_GL_LINKED)
#undef QV_GL_LINKED
    return true;
  }
#endif
  if (loader == nullptr) {
    missing = "a function loader";
    return false;
  }
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage,bugprone-macro-parentheses): expands the list
#define QV_GL_LOAD(ret, name, params) LoadOne(loader, "gl" #name, fn.name, missing);
  QV_GL_FUNCTIONS(QV_GL_LOAD)
#undef QV_GL_LOAD
  return missing.empty();
}

}  // namespace qv::render
