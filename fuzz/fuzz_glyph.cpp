// Decodes arbitrary stroke scripts stored under arbitrary codes.
//
// Input: four bytes of code (little endian), one flag byte (bit 0: double
// byte), then the script. White-space bytes cannot be stored in a script and
// decode as nothing, so they are dropped before the font is built. The
// one-pass decode into room made beforehand must give the same segments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "font/RecordParser.h"
#include "glyph/StrokeScript.h"
#include "qv/VelException.h"
#include "qv/VelFontMap.h"
#include "qv/VelStrokeChar.h"

namespace {

std::string NotFound(std::uint32_t code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(code));
  return std::string("Charcode(0x") + digits + ") is not found.";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint32_t ucode =
      data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  const auto code = static_cast<std::int32_t>(ucode);
  const bool multibyte = (data[4] & 1) != 0;
  std::string script;
  for (std::size_t i = 5; i < size; ++i)
    if (!qv::detail::IsRecordSpace(data[i])) script.push_back(static_cast<char>(data[i]));

  char number[16];
  std::snprintf(number, sizeof number, "%x ", static_cast<unsigned>(ucode));
  std::istringstream text(number + script + " \n");
  qv::VelFontMap font;
  QV_FUZZ_CHECK(font.CreateFontMap(text));
  const std::string* stored = font.GetStrokeScript(code);
  QV_FUZZ_CHECK(stored != nullptr && *stored == script);

  qv::VelStrokeChar glyph;
  glyph.Create(code, multibyte, font);
  QV_FUZZ_CHECK(glyph.GetCharType() == (multibyte ? qv::VelStrokeChar::CHAR_MULTIBYTE
                                                  : qv::VelStrokeChar::CHAR_SINGLEBYTE));
  QV_FUZZ_CHECK(glyph.GetNumSegments() == qv::detail::CountStrokeSegments(script));
  for (std::uint32_t i = 0; i < glyph.GetNumSegments(); ++i) {
    const qv::Segment2i& s = glyph.GetSegment(i);
    QV_FUZZ_CHECK(s.x1 >= 0 && s.x1 <= 29 && s.x2 >= 0 && s.x2 <= 29);
    QV_FUZZ_CHECK(s.y1 >= 0 && s.y1 <= 31 && s.y2 >= 0 && s.y2 <= 31);
  }

  // Decoding into room made beforehand, one segment per script byte, gives
  // the same segments and never grows the list.
  std::vector<qv::Segment2i> inRoom;
  inRoom.reserve(script.size() + 1);
  inRoom.push_back(qv::Segment2i{-1, -1, -1, -1});  // what the list held stays
  const qv::Segment2i* const storage = inRoom.data();
  qv::detail::DecodeStrokeScriptInRoom(script, inRoom);
  QV_FUZZ_CHECK(inRoom.data() == storage && inRoom.size() == 1 + glyph.GetNumSegments());
  QV_FUZZ_CHECK(inRoom[0].x1 == -1 && inRoom[0].y2 == -1);
  for (std::uint32_t i = 0; i < glyph.GetNumSegments(); ++i) {
    const qv::Segment2i& a = glyph.GetSegment(i);
    const qv::Segment2i& b = inRoom[1 + i];
    QV_FUZZ_CHECK(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2);
  }

  // An empty font fails before anything changes.
  const qv::VelFontMap empty;
  const std::uint32_t before = glyph.GetNumSegments();
  bool threw = false;
  try {
    glyph.Create(code, !multibyte, empty);
  } catch (const qv::VelException& e) {
    threw = e.message == "Font is not initialized.";
  }
  QV_FUZZ_CHECK(threw && glyph.GetNumSegments() == before);

  // A code next to it is absent: not found, and the character is emptied.
  const std::uint32_t other = ucode + 1;
  threw = false;
  try {
    glyph.Create(static_cast<std::int32_t>(other), multibyte, font);
  } catch (const qv::VelException& e) {
    threw = e.message == NotFound(other);
  }
  QV_FUZZ_CHECK(threw && glyph.GetNumSegments() == 0);
  return 0;
}
