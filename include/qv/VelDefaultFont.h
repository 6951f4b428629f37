#pragma once

#include "qv/Export.h"
#include "qv/VelFontMap.h"

namespace qv {

/// The process-wide default font: one VelFontMap that text layout uses
/// whenever no font is named. It is created empty on first use (nothing is
/// loaded when the library is loaded) and destroyed at process end or library
/// unload.
///
/// Threads: the first use must not happen on two threads at once, and
/// Initialize, ReleaseBuffer or changes through GetFont() must not overlap any
/// other use of the default font. Laying out texts with it from several
/// threads at once is safe while nobody changes it.
class QV_API VelDefaultFont {  // NOLINT(cppcoreguidelines-special-member-functions)
 public:
  /// The default font, created empty on the first call (std::bad_alloc passes
  /// to the caller and the next call tries again). The reference stays valid
  /// until the library is unloaded.
  static VelFontMap& GetFont();

  /// Loads the built-in font into the default font, replacing what it held;
  /// see VelFontMap::CreateFontMapInternal for the result and errors.
  static bool Initialize();

  /// Loads the font file at path into the default font; see
  /// VelFontMap::CreateFontMap (regular files only: a FIFO, a device or a
  /// directory gives false at once). On false the default font is empty,
  /// even if it held a font before.
  static bool Initialize(const char* path);

  /// Empties the default font. Texts laid out before keep their segments and
  /// can still be drawn. Fails only when it is the first use and the empty
  /// font cannot be created (std::bad_alloc). References from GetFont() stay
  /// valid; pointers from GetStrokeScript() do not.
  static void ReleaseBuffer();

  /// True when the default font holds at least one entry (not whether an
  /// Initialize succeeded: a readable file without records leaves it false).
  /// Throws only as GetFont() does on first use.
  static bool IsInitialized();

  /// Does nothing: the class has no state of its own. Never fails.
  VelDefaultFont& operator=(const VelDefaultFont& /*other*/) = default;
};

}  // namespace qv
