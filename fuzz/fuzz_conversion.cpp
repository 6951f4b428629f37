// Converts arbitrary bytes both ways: read as Shift_JIS into UTF-8, and read
// as UTF-8 into Shift_JIS.
//
// Invariants: Shift_JIS to UTF-8 writes well-formed UTF-8, one U+FFFD per
// counted replacement, and a text converted without replacements converts
// back to exactly its bytes; UTF-8 to Shift_JIS writes bytes that read back
// without a replacement and come back to themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "qv/Utf8.h"
#include "text/Utf8Decode.h"

namespace {

// Number of U+FFFD in the well-formed UTF-8 text, or -1 when it is not
// well-formed.
long CountReplacements(const std::string& utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  long count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const qv::detail::Utf8Sequence s = qv::detail::DecodeUtf8(bytes, utf8.size(), i);
    if (!s.valid) return -1;
    count += s.codePoint == 0xFFFD;
    i += s.length;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  std::string utf8;
  const qv::Utf8Conversion toUtf8 = qv::ConvertShiftJisToUtf8(in, utf8);
  QV_FUZZ_CHECK(CountReplacements(utf8) == static_cast<long>(toUtf8.replaced));
  QV_FUZZ_CHECK((toUtf8.replaced == 0) == (toUtf8.firstReplaced == std::string_view::npos));
  QV_FUZZ_CHECK(toUtf8.replaced == 0 || toUtf8.firstReplaced < size);
  if (toUtf8.replaced == 0) {
    std::string back;
    QV_FUZZ_CHECK(qv::ConvertUtf8ToShiftJis(utf8, back).replaced == 0);
    QV_FUZZ_CHECK(back == in);
  }

  std::string sjis;
  qv::ConvertUtf8ToShiftJis(in, sjis);
  std::string again;
  QV_FUZZ_CHECK(qv::ConvertShiftJisToUtf8(sjis, again).replaced == 0);
  std::string sjisAgain;
  QV_FUZZ_CHECK(qv::ConvertUtf8ToShiftJis(again, sjisAgain).replaced == 0);
  QV_FUZZ_CHECK(sjisAgain == sjis);
  return 0;
}
