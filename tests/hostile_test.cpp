// Inputs an application might hand over by mistake or by malice: huge lines,
// binary files, unreadable paths, throwing streams, huge texts, stray lead
// bytes and every single byte as a text. Each must give its defined result;
// the sanitizer and valgrind runs check the memory side.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <thread>

#include "TestUtil.h"

namespace {

using qv::VelFontMap;
using qv::VelString;
using qv::VelStrokeChar;
using qvtest::FontFrom;
using qvtest::ThrownMessage;

std::string ScriptOf(const VelFontMap& font, std::int32_t code) {
  const std::string* s = font.GetStrokeScript(code);
  return s ? *s : "<absent>";
}

std::string NotFound(unsigned code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04x", code);
  return std::string("Charcode(0x") + digits + ") is not found.";
}

const VelFontMap& Builtin() {
  static const VelFontMap font = [] {
    VelFontMap f;
    f.CreateFontMapInternal();
    return f;
  }();
  return font;
}

class HostileFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id too: two build trees may run this test at once.
    path_ = testing::TempDir() + "qvstroke_hostile_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  }
  void TearDown() override {
    for (const char* suffix : {"", ".fifo", ".link"}) std::remove((path_ + suffix).c_str());
  }
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string path_;
};

TEST_F(HostileFileTest, TenMegabyteLineIsOneRecord) {
  // The script moves the pen only, so the glyph is cheap to decode.
  const std::string script(10 * 1024 * 1024, '!');
  Write("0041 " + script + " trailing words\n0042 CD\n");
  VelFontMap font;
  ASSERT_TRUE(font.CreateFontMap(path_.c_str()));
  EXPECT_EQ(ScriptOf(font, 0x41), script);
  EXPECT_EQ(ScriptOf(font, 0x42), "CD");
  VelStrokeChar c;
  c.Create(0x41, false, font);
  EXPECT_EQ(c.GetNumSegments(), 0u);
}

TEST_F(HostileFileTest, BinaryBytesAreStoredAsTheyAre) {
  // Every byte value in order: the first line (00-09) and the second (0B-FF)
  // have no readable code. A record may carry NUL and high bytes in its
  // script, which end only at white space.
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes += std::string(
      "\n0041 \x01\x00\xff\x80"
      "A\x0b"
      "B\n",
      14);
  bytes += std::string("2422 \xe0\xa1\x00\n", 9);
  Write(bytes);
  VelFontMap font;
  ASSERT_TRUE(font.CreateFontMap(path_.c_str()));
  EXPECT_EQ(ScriptOf(font, -1), "");
  EXPECT_EQ(ScriptOf(font, 0x41), std::string("\x01\x00\xff\x80"
                                              "A",
                                              5));
  EXPECT_EQ(ScriptOf(font, 0x2422), std::string("\xe0\xa1\x00", 3));
  EXPECT_EQ(ScriptOf(font, 0), "<absent>");
}

TEST_F(HostileFileTest, DirectoryFailsAndEmptiesTheMap) {
  VelFontMap font = FontFrom("0041 AB\n");
  EXPECT_FALSE(font.CreateFontMap(testing::TempDir().c_str()));
  EXPECT_FALSE(font.HasBuffer());
}

// Calls load(path) on a thread; when it has not returned after 10 s it is
// blocked in open(), so a writer is opened to let it go, and the test fails.
template <typename F>
bool ReturnsWithoutBlocking(const std::string& fifo, F load, bool& result) {
  std::packaged_task<bool()> task([&] { return load(fifo.c_str()); });
  std::future<bool> done = task.get_future();
  std::thread thread(std::move(task));
  const bool returned = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!returned) {
    const int writer = open(fifo.c_str(), O_WRONLY);
    if (writer >= 0) close(writer);
  }
  thread.join();
  result = done.get();
  return returned;
}

TEST_F(HostileFileTest, OnlyRegularFilesAreRead) {
  // A FIFO with no writer, a directory and a device that never ends: each
  // is refused at once, by both path forms, leaving the font empty. The
  // device comes last and only when the others were refused: reading
  // /dev/zero would fill memory.
  const std::string fifo = path_ + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, testing::TempDir(), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    VelFontMap font = FontFrom("0041 AB\n");
    bool loaded = true;
    ASSERT_TRUE(ReturnsWithoutBlocking(
        path, [&](const char* p) { return font.CreateFontMap(p); }, loaded));
    ASSERT_FALSE(loaded);
    EXPECT_FALSE(font.HasBuffer());

    ASSERT_TRUE(qv::VelDefaultFont::Initialize());
    ASSERT_TRUE(ReturnsWithoutBlocking(
        path, [](const char* p) { return qv::VelDefaultFont::Initialize(p); }, loaded));
    ASSERT_FALSE(loaded);
    EXPECT_FALSE(qv::VelDefaultFont::IsInitialized());
  }
  // A symbolic link to a regular file is read.
  Write("0042 CD\n");
  const std::string link = path_ + ".link";
  ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
  VelFontMap font;
  EXPECT_TRUE(font.CreateFontMap(link.c_str()));
  EXPECT_EQ(ScriptOf(font, 0x42), "CD");
}

// Loads path as the process is; 0 when the load failed and left the map
// empty, 1 when it succeeded, 2 otherwise.
int LoadStatus(const std::string& path) {
  VelFontMap font = FontFrom("0041 AB\n");
  const bool loaded = font.CreateFontMap(path.c_str());
  if (!loaded && !font.HasBuffer()) return 0;
  return loaded && ScriptOf(font, 0x42) == "CD" ? 1 : 2;
}

TEST_F(HostileFileTest, UnreadableFileFailsAndEmptiesTheMap) {
  Write("0042 CD\n");
  const std::string readable = path_ + ".readable";
  std::ofstream(readable, std::ios::binary) << "0042 CD\n";
  ASSERT_EQ(chmod(path_.c_str(), 0), 0);
  ASSERT_EQ(chmod(readable.c_str(), 0644), 0);

  // Root reads files whatever their mode, so the load runs in a child that
  // gave up root; the readable twin shows the child can read at all.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    if (access(path_.c_str(), R_OK) == 0) _exit(11);  // still privileged
    _exit(LoadStatus(path_) * 3 + LoadStatus(readable));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::remove(readable.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code == 10 || code == 11) GTEST_SKIP() << "cannot run without read permission here";
  EXPECT_EQ(code / 3, 0) << "unreadable file";
  EXPECT_EQ(code % 3, 1) << "readable file";
}

struct CallerError : std::runtime_error {
  CallerError() : std::runtime_error("caller's stream failed") {}
};

// Serves text, then throws the caller's own error when asked for more.
class ThrowingBuffer : public std::streambuf {
 public:
  explicit ThrowingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw CallerError(); }

 private:
  std::string text_;
};

TEST(HostileStreamTest, CallersErrorPassesAndEntriesStay) {
  struct Case {
    std::string text;
    std::string lastScript;  // of 0x42: stored only when its line was complete
  };
  for (const Case& c : {Case{"0041 AB\n0042 CD\n", "CD"}, Case{"0041 AB\n0042 CD", "<absent>"}}) {
    SCOPED_TRACE(c.text);
    ThrowingBuffer buffer(c.text);
    std::istream in(&buffer);
    in.exceptions(std::ios::badbit);
    VelFontMap font = FontFrom("0043 EF\n");
    EXPECT_THROW(font.CreateFontMap(in), CallerError);
    EXPECT_EQ(ScriptOf(font, 0x41), "AB");
    EXPECT_EQ(ScriptOf(font, 0x42), c.lastScript);
    EXPECT_EQ(ScriptOf(font, 0x43), "<absent>");

    // Without exceptions the stream goes bad: the rest of the font is lost,
    // so the load fails and leaves the map empty.
    ThrowingBuffer quiet(c.text);
    std::istream quietIn(&quiet);
    EXPECT_FALSE(font.CreateFontMap(quietIn));
    EXPECT_FALSE(font.HasBuffer());
  }
}

TEST(HostileStreamTest, StreamStatesAtTheStart) {
  // By the state the stream is handed over in: at its end is an empty font;
  // failed before its end or bad is a failed load.
  struct Case {
    const char* name;
    std::ios::iostate state;
    bool loaded;
  };
  const Case cases[] = {
      {"good", std::ios::goodbit, true},
      {"at end", std::ios::eofbit, true},
      {"at end, failed", std::ios::eofbit | std::ios::failbit, true},
      {"failed", std::ios::failbit, false},
      {"bad", std::ios::badbit, false},
      {"bad at end", std::ios::badbit | std::ios::eofbit, false},
  };
  for (const Case& c : cases) {
    std::istringstream in("0041 AB\n0042 CD\n");
    in.setstate(c.state);
    VelFontMap font = FontFrom("0043 EF\n");
    EXPECT_EQ(font.CreateFontMap(in), c.loaded) << c.name;
    EXPECT_EQ(ScriptOf(font, 0x43), "<absent>") << c.name;
    EXPECT_EQ(ScriptOf(font, 0x42), c.state == std::ios::goodbit ? "CD" : "<absent>") << c.name;
  }
}

TEST(HostileTextTest, OneMegabyteTexts) {
  const std::size_t mb = 1024 * 1024;
  {
    // One line of spaces: width 18 x 2^20, still exact in a float.
    const VelString s(std::string(mb, ' '), Builtin());
    EXPECT_EQ(s.GetStrokeCount(), mb);
    EXPECT_EQ(s.GetWidth(), 18.0f * mb);
    EXPECT_EQ(s.GetHeight(), 34.0f);
  }
  {
    // "A", a kana, a tab and CR LF, over and over: one line per repeat.
    const std::string piece = "A\x82\xa0\t\r\n";
    std::string text;
    while (text.size() + piece.size() <= mb) text += piece;
    const std::size_t lines = text.size() / piece.size();
    const VelString s(text, Builtin());
    EXPECT_EQ(s.GetStrokeCount(), 5 * lines);
    EXPECT_EQ(s.GetWidth(), 18.0f + 34.0f + 36.0f);
    EXPECT_EQ(s.GetHeight(), 34.0f * static_cast<float>(1 + lines));
    EXPECT_TRUE(s.GetStroke(static_cast<std::uint32_t>(5 * lines - 1)).IsNewline());
    EXPECT_TRUE(s.GetStroke(1).IsMultibyteChar());
  }
}

TEST(HostileTextTest, TextEndingInALeadByteTakesTheNulAsTrail) {
  // Exactly four bytes on the heap, so reading past the NUL is caught.
  const std::unique_ptr<char[]> text(new char[4]{'A', 'B', '\x82', '\0'});
  VelString s;
  // 82 with a NUL trail is row 0x23, cell 0xE1: no font has it by default.
  EXPECT_EQ(ThrownMessage([&] { s.SetStr(text.get(), Builtin()); }),
            "Charcode(0x23e1) is not found.");
  EXPECT_EQ(s.GetStrokeCount(), 2u);
  EXPECT_EQ(s.GetWidth(), 36.0f);
  EXPECT_EQ(s.GetHeight(), 34.0f);

  const VelFontMap font = FontFrom("0041 AB\n0042 CD\n23E1 !\xa3N\n");
  s.SetStr(text.get(), font);
  ASSERT_EQ(s.GetStrokeCount(), 3u);
  EXPECT_TRUE(s.GetStroke(2).IsMultibyteChar());
  EXPECT_EQ(s.GetStroke(2).GetNumSegments(), 1u);
  EXPECT_EQ(s.GetWidth(), 70.0f);
}

TEST(HostileTextTest, EveryByteAloneAsAText) {
  for (int value = 0; value < 256; ++value) {
    const auto b = static_cast<unsigned char>(value);
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << value);
    const std::string text(1, static_cast<char>(b));
    VelString s("A", Builtin());
    const std::string error = ThrownMessage([&] { s.SetStr(text, Builtin()); });

    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const bool glyph = (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
    if (b == 0) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(s.GetStrokeCount(), 0u);
      EXPECT_EQ(s.GetWidth(), 0.0f);
      EXPECT_EQ(s.GetHeight(), 0.0f);
    } else if (b == '\n' || b == '\r') {
      EXPECT_EQ(error, "");
      ASSERT_EQ(s.GetStrokeCount(), 1u);
      EXPECT_TRUE(s.GetStroke(0).IsNewline());
      EXPECT_EQ(s.GetWidth(), 0.0f);
      EXPECT_EQ(s.GetHeight(), 68.0f);
    } else if (b == '\t') {
      EXPECT_EQ(error, "");
      EXPECT_EQ(s.GetStrokeCount(), 2u);
      EXPECT_EQ(s.GetWidth(), 36.0f);
      EXPECT_EQ(s.GetHeight(), 34.0f);
    } else if (glyph) {
      EXPECT_EQ(error, "");
      ASSERT_EQ(s.GetStrokeCount(), 1u);
      EXPECT_TRUE(s.GetStroke(0).IsSinglebyteChar());
      EXPECT_EQ(s.GetWidth(), 18.0f);
      EXPECT_EQ(s.GetHeight(), 34.0f);
    } else {
      // A lead byte pairs with the NUL: row 2 x (b - 0x70) - 1 or
      // 2 x (b - 0xB0) - 1, cell 0x00 - 0x1F = 0xE1, which no font row has.
      const unsigned row = (2 * (b - (b <= 0x9F ? 0x70u : 0xB0u)) - 1) & 0xFF;
      EXPECT_EQ(error, lead ? NotFound(row * 256 + 0xE1) : NotFound(b));
      EXPECT_EQ(s.GetStrokeCount(), 0u);
      EXPECT_EQ(s.GetWidth(), 0.0f);
      EXPECT_EQ(s.GetHeight(), 0.0f);
    }
    // The constructor agrees: it throws the same or makes the same text.
    EXPECT_EQ(ThrownMessage([&] { VelString t(text.c_str(), Builtin()); }), error);
  }
}

}  // namespace
