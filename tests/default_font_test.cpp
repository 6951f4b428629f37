// The default font is process-wide: every case here runs in a process of
// its own (see CMakeLists.txt), so none depends on another's state.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "TestUtil.h"

using qv::VelDefaultFont;

namespace {

// Checks the life of the one font that all VelDefaultFont calls share: empty at the start, filled
// by Initialize from the built-in data or a file, emptied by ReleaseBuffer or a failed load. The
// tests also separate what depends on that font later, which is new layout, from what does not,
// which is text already laid out and line breaks.
TEST(DefaultFontTest, NeverInitializedIsEmpty) {
  EXPECT_FALSE(VelDefaultFont::IsInitialized());
  EXPECT_FALSE(VelDefaultFont::GetFont().HasBuffer());
  EXPECT_EQ(&VelDefaultFont::GetFont(), &VelDefaultFont::GetFont());
}

TEST(DefaultFontTest, InitializeLoadsTheBuiltinFont) {
  ASSERT_TRUE(VelDefaultFont::Initialize());
  EXPECT_TRUE(VelDefaultFont::IsInitialized());
  EXPECT_EQ(*VelDefaultFont::GetFont().GetStrokeScript(0x20), "!~");
  EXPECT_NE(VelDefaultFont::GetFont().GetStrokeScript(0x7426), nullptr);
}

TEST(DefaultFontTest, InitializeTwiceGivesTheSameEntries) {
  ASSERT_TRUE(VelDefaultFont::Initialize());
  // A copy, because GetFont returns the shared object itself and the next lines overwrite it.
  const qv::VelFontMap first = VelDefaultFont::GetFont();
  // The built-in font has no 0x7427, so finding it later would mean Initialize had merged into the
  // old entries instead of replacing them.
  VelDefaultFont::GetFont() = qvtest::FontFrom("7427 extra\n");
  ASSERT_TRUE(VelDefaultFont::Initialize());
  ASSERT_TRUE(VelDefaultFont::Initialize());
  EXPECT_EQ(VelDefaultFont::GetFont().GetStrokeScript(0x7427), nullptr);
  std::size_t count = 0;
  // Starts at -1 so that a code below the valid range is looked up too.
  for (std::int32_t code = -1; code <= 0xFFFF; ++code) {
    const std::string* a = first.GetStrokeScript(code);
    const std::string* b = VelDefaultFont::GetFont().GetStrokeScript(code);
    ASSERT_EQ(a == nullptr, b == nullptr) << std::hex << code;
    if (a) {
      ASSERT_EQ(*a, *b);
      ++count;
    }
  }
  EXPECT_EQ(count, 6974u);
}

TEST(DefaultFontTest, ReleaseBufferEmptiesButLaidOutTextsStay) {
  ASSERT_TRUE(VelDefaultFont::Initialize());
  const qv::VelString text("AB\n\x82\xA0");
  VelDefaultFont::ReleaseBuffer();
  EXPECT_FALSE(VelDefaultFont::IsInitialized());
  // "AB" is 2 x 18 = 36 wide, more than the 34 of the double-byte character below it; two lines of
  // 34 make 68.
  EXPECT_EQ(text.GetWidth(), 36.0f);
  EXPECT_EQ(text.GetHeight(), 68.0f);
  EXPECT_GT(text.GetStroke(3).GetNumSegments(), 0u);
}

TEST(DefaultFontTest, MissingFileAfterInitializeFailsAndEmpties) {
  ASSERT_TRUE(VelDefaultFont::Initialize());
  EXPECT_FALSE(VelDefaultFont::Initialize("/nonexistent/qvstroke/font.txt"));
  EXPECT_FALSE(VelDefaultFont::IsInitialized());
}

TEST(DefaultFontTest, ReadableFileWithoutRecordsSucceedsButStaysUninitialized) {
  const std::string path = testing::TempDir() + "qvstroke_comments_only.txt";
  std::ofstream(path, std::ios::binary) << "* only\n* comments\n\n";
  ASSERT_TRUE(VelDefaultFont::Initialize());
  // The result says the file was read, while IsInitialized says whether there are entries, and the
  // earlier font is gone.
  EXPECT_TRUE(VelDefaultFont::Initialize(path.c_str()));
  EXPECT_FALSE(VelDefaultFont::IsInitialized());
  std::remove(path.c_str());
}

TEST(DefaultFontTest, InitializeFromFile) {
  const std::string path = testing::TempDir() + "qvstroke_small_font.txt";
  std::ofstream(path, std::ios::binary) << "0041 \x22\xB0\x4D \n";
  ASSERT_TRUE(VelDefaultFont::Initialize(path.c_str()));
  EXPECT_TRUE(VelDefaultFont::IsInitialized());
  EXPECT_EQ(qv::VelString("A").GetStroke(0).GetNumSegments(), 1u);
  std::remove(path.c_str());
}

TEST(DefaultFontTest, LayoutBeforeInitializeFailsButLineBreaksWork) {
  EXPECT_EQ(qvtest::ThrownMessage([] { qv::VelString text("A"); }), "Font is not initialized.");
  qv::VelString text;
  EXPECT_THROW(text.SetStr("A"), qv::VelException);
  EXPECT_EQ(text.GetStrokeCount(), 0u);
  EXPECT_EQ(text.GetWidth(), 0.0f);
  EXPECT_EQ(text.GetHeight(), 0.0f);
  // CR LF counts as one break, so there are two strokes and three lines: 3 x 34 = 102.
  text.SetStr("\n\r\n");
  EXPECT_EQ(text.GetStrokeCount(), 2u);
  EXPECT_EQ(text.GetHeight(), 102.0f);
  text.SetStr(std::string());
  EXPECT_EQ(text.GetStrokeCount(), 0u);
}

TEST(DefaultFontTest, AssignmentDoesNothing) {
  ASSERT_TRUE(VelDefaultFont::Initialize());
  VelDefaultFont a, b;
  a = b;
  EXPECT_TRUE(VelDefaultFont::IsInitialized());
}

}  // namespace
