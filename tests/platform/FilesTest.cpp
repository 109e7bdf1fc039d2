#include "platform/services/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../support/TempDir.h"

using platform::Files;
using testsupport::TempDir;

TEST(Files, FoldersAndTextFilesResolveUnderTheRoot) {
    TempDir dir;
    const Files files(dir / "root");
    EXPECT_FALSE(files.FolderExists("a/b"));
    EXPECT_EQ(files.CreateFolder("a/b"), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "root/a/b"));
    EXPECT_FALSE(files.FolderHasEntries("a/b"));
    EXPECT_EQ(files.CreateFolder("a/b"), "");  // an existing folder is fine

    const std::string text = "caf\xC3\xA9\nline two";  // bytes go out unchanged: UTF-8, no byte-order mark
    EXPECT_EQ(files.WriteText("a/b/t.txt", text), "");
    EXPECT_EQ(files.WriteText("a/b/t.txt", text), "");  // replaced
    std::ifstream in(dir / "root/a/b/t.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), text);
    EXPECT_TRUE(files.FolderHasEntries("a/b"));
    // Nothing but the file itself is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "root/a/b"), {}), 1);
}

TEST(Files, FailuresNameThePathAndTheReason) {
    TempDir dir;
    dir.Write("root/blocked", "a file");
    const Files files(dir / "root");
    EXPECT_EQ(files.CreateFolder("blocked"), dir / "root/blocked" + ": a file stands where the folder should be");
    EXPECT_FALSE(files.FolderExists("blocked"));
    const std::string e = files.WriteText("blocked/x.txt", "x");
    EXPECT_EQ(e.rfind(dir / "root/blocked/x.txt" + ": ", 0), 0u) << e;
}
