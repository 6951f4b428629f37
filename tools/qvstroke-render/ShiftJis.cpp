/*
 * Wraps the library's converter so that any replaced character becomes a failure with a message
 * about the first one.
 */
#include "ShiftJis.h"

#include "Utf8Error.h"
#include "qv/Utf8.h"

namespace qvrender {

bool Utf8ToShiftJis(const std::string& utf8, std::string& sjis, std::string& error) {
  const qv::Utf8Conversion result = qv::ConvertUtf8ToShiftJis(utf8, sjis);
  if (result.replaced == 0) return true;
  error = qvtools::ReplacedInputError(utf8, result.firstReplaced);
  return false;
}

}  // namespace qvrender
