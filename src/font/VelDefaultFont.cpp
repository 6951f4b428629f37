#include "qv/VelDefaultFont.h"

namespace qv {

VelFontMap& VelDefaultFont::GetFont() {
  // Created empty on first use and destroyed at exit or unload; an empty map
  // allocates nothing, so loading the library does no work.
  static VelFontMap font;
  return font;
}

bool VelDefaultFont::Initialize() { return GetFont().CreateFontMapInternal(); }

bool VelDefaultFont::Initialize(const char* path) { return GetFont().CreateFontMap(path); }

void VelDefaultFont::ReleaseBuffer() { GetFont().Clear(); }

bool VelDefaultFont::IsInitialized() { return GetFont().HasBuffer(); }

}  // namespace qv
