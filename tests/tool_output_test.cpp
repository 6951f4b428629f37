// Every output of the three tools, in every format, is replaced whole or
// not at all: a run that fails to write (a file-size limit, a folder that
// cannot be written, a target that is a folder) leaves an existing file as
// it was and no other file behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGl.h"
#include "TestUtil.h"
#include "support/ToolFiles.h"

namespace {

struct Output {
  const char* name;
  const char* tool;
  std::string file;               // the output's name in the test's folder
  std::vector<std::string> args;  // "OUT" stands for the output's path
  bool draws;                     // needs a GL context
};

void PrintTo(const Output& o, std::ostream* os) { *os << o.name; }

using qvtest::Quote;
using qvtest::ReadAll;

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

const char kOld[] = "the old file\n";

class ToolOutputTest : public testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    if (GetParam().draws) {
      std::string error;
      if (qvtools::HeadlessGl::Create(4, 4, qvtools::GlProfile::kCompatibility, error) == nullptr)
        QVTEST_GL_UNAVAILABLE(error);
    }
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::string(QVSTROKE_TOOL_TEST_DIR) + "/" + name;
    ASSERT_EQ(std::system(("chmod -R u+w " + Quote(dir_) + " 2>/dev/null; rm -rf " + Quote(dir_) +
                           " && mkdir -p " + Quote(dir_) + " && chmod 755 " + Quote(dir_))
                              .c_str()),
              0);
  }

  // Runs the tool (the output's own when empty) writing into folder, after
  // prefix (shell words); returns its exit status.
  int Run(const std::string& folder, const std::string& prefix = "",
          const std::string& tool = "") const {
    std::string command = prefix + Quote(tool.empty() ? GetParam().tool : tool);
    for (const std::string& a : GetParam().args)
      command += " " + Quote(a == "OUT" ? folder + "/" + GetParam().file : a);
    command += " >" + Quote(dir_ + ".stdout") + " 2>" + Quote(dir_ + ".stderr");
    const int raw = std::system(("sh -c " + Quote(command)).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  std::string Err() const { return ReadAll(dir_ + ".stderr"); }

  std::string dir_;
};

TEST_P(ToolOutputTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const Output& o = GetParam();
  const std::string target = dir_ + "/" + o.file;
  std::ofstream(target, std::ios::binary) << kOld;
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  // Past a file-size limit of one block (the tools ignore SIGXFSZ and fail).
  EXPECT_NE(Run(dir_, "ulimit -f 1; exec "), 0);
  EXPECT_NE(Err().find("cannot write"), std::string::npos) << Err();
  EXPECT_EQ(ReadAll(target), kOld);
  EXPECT_EQ(Names(dir_), std::set<std::string>{o.file});
  // The same run without the limit replaces the file whole, keeping its
  // permissions (so the limit is what stopped it).
  ASSERT_EQ(Run(dir_), 0) << Err();
  const std::string written = ReadAll(target);
  EXPECT_GT(written.size(), 1024u);
  EXPECT_NE(written, kOld);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(dir_), std::set<std::string>{o.file});
  // No file before, none after.
  ASSERT_EQ(unlink(target.c_str()), 0);
  EXPECT_NE(Run(dir_, "ulimit -f 1; exec "), 0);
  EXPECT_EQ(Names(dir_), std::set<std::string>{});
}

TEST_P(ToolOutputTest, ATargetThatIsAFolderStaysOne) {
  const std::string target = dir_ + "/" + GetParam().file;
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  std::ofstream(target + "/inside", std::ios::binary) << kOld;
  EXPECT_NE(Run(dir_), 0);
  EXPECT_NE(Err().find("cannot write"), std::string::npos) << Err();
  EXPECT_EQ(ReadAll(target + "/inside"), kOld);
  EXPECT_EQ(Names(dir_), std::set<std::string>{GetParam().file});
  EXPECT_EQ(Names(target), std::set<std::string>{"inside"});
}

TEST_P(ToolOutputTest, AFolderThatCannotBeWrittenKeepsItsFile) {
  std::string folder = dir_;
  std::string tool;
  std::string prefix = "exec ";
  std::string stage;
  if (geteuid() == 0) {
    // Permissions do not stop root: run as nobody then. Nobody may not be
    // able to reach the build tree (a checkout in a private folder), so the
    // tool, the library and the folder it writes into are copied to a
    // folder of their own that everyone can enter.
    char name[] = "/tmp/qvstroke-nobody-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    stage = name;
    ASSERT_EQ(chmod(stage.c_str(), 0755), 0);
    tool = stage + "/" + GetParam().name;
    folder = stage + "/out";
    ASSERT_EQ(std::system(("cp " + Quote(GetParam().tool) + " " + Quote(tool) + " && mkdir " +
                           Quote(folder) + " && { cp -P " + Quote(QVSTROKE_LIBRARY_DIR) +
                           "/libqvstroke.so* " + Quote(stage) + " 2>/dev/null || true; }")
                              .c_str()),
              0);
    prefix = "LD_LIBRARY_PATH=" + Quote(stage) +
             " exec setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const std::string target = folder + "/" + GetParam().file;
  std::ofstream(target, std::ios::binary) << kOld;
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  EXPECT_NE(Run(folder, prefix, tool), 0);
  EXPECT_NE(Err().find("cannot write"), std::string::npos) << Err();
  EXPECT_EQ(ReadAll(target), kOld);
  EXPECT_EQ(Names(folder), std::set<std::string>{GetParam().file});
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  if (!stage.empty()) {
    EXPECT_EQ(std::system(("rm -rf " + Quote(stage)).c_str()), 0);
  }
}

const char kText[] = "縦書きの「試し」、ABC 123。Hello, plotter!";

std::vector<Output> Outputs() {
  std::vector<Output> outputs;
  for (const char* ext : {"svg", "gcode", "hpgl", "dxf"})
    outputs.push_back(
        {ext, QVSTROKE_PLOT_TOOL, std::string("out.") + ext, {kText, "-o", "OUT"}, false});
  outputs.push_back({"font_svg", QVSTROKE_FONT_TOOL, "text.svg", {"svg", kText, "OUT"}, false});
  outputs.push_back(
      {"font_chart", QVSTROKE_FONT_TOOL, "chart.png", {"chart", "Basic Latin", "OUT"}, true});
  outputs.push_back(
      {"font_atlas", QVSTROKE_FONT_TOOL, "atlas.png", {"atlas", "--builtin", "OUT"}, true});
#ifdef QVSTROKE_RENDER_TOOL
  outputs.push_back({"render_png", QVSTROKE_RENDER_TOOL, "text.png", {kText, "-o", "OUT"}, true});
#endif
  return outputs;
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolOutputTest, testing::ValuesIn(Outputs()),
                         [](const testing::TestParamInfo<Output>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
