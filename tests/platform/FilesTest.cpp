/*
 * Runs the file services against real temporary folders: creating folders and writing text below a
 * root, refusing to go through symbolic links, and replacing files by way of temporary names. An
 * empty message means success, and a failure message starts with the path concerned. Several tests
 * also count what is left in the folder, because a write must not leave its temporary file behind.
 */
#include "platform/services/Files.h"
#include "platform/services/AtomicFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../support/TempDir.h"

using platform::Files;
using testsupport::TempDir;

TEST(Files, FoldersAndTextFilesResolveUnderTheRoot) {
    TempDir dir;
    // The root does not exist yet, so creating "a/b" has to make the root and "a" as well.
    const Files files(dir / "root");
    EXPECT_FALSE(files.FolderExists("a/b"));
    EXPECT_EQ(files.CreateFolder("a/b").GetMessage(), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "root/a/b"));
    EXPECT_FALSE(files.FolderHasEntries("a/b"));
    EXPECT_EQ(files.CreateFolder("a/b").GetMessage(), ""); // an existing folder is fine

    const std::string text = "caf\xC3\xA9\nline two";  // bytes go out unchanged: UTF-8, no byte-order mark
    EXPECT_EQ(files.WriteText("a/b/t.txt", text).GetMessage(), "");
    EXPECT_EQ(files.WriteText("a/b/t.txt", text).GetMessage(), ""); // replaced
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
    // The division binds tighter than the plus, so the reason is appended to the finished path.
    EXPECT_EQ(files.CreateFolder("blocked").GetMessage(),
              dir / "root/blocked" + ": a file stands where the folder should be");
    EXPECT_FALSE(files.FolderExists("blocked"));
    const std::string e = files.WriteText("blocked/x.txt", "x").GetMessage();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the path. The reason that follows is left open.
    EXPECT_EQ(e.rfind(dir / "root/blocked/x.txt" + ": ", 0), 0u) << e;
}

TEST(Files, FoldersBelowTheRootAreNeverFollowedThroughLinks) {
    TempDir dir;
    std::filesystem::create_directories(dir / "elsewhere/b");
    std::filesystem::create_directories(dir / "root");
    // The link leads to a folder that really holds "b", so code that followed it would find "a/b"
    // and the checks below would fail.
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "root/a");
    const Files files(dir / "root");
    const std::string refused =
        ": a symbolic link stands where the folder should be; files are not written through links";
    EXPECT_FALSE(files.FolderExists("a"));
    EXPECT_FALSE(files.FolderExists("a/b"));  // a link at any level counts
    // The message names the link that stopped the call, "root/a", and not the longer path that was
    // asked for.
    EXPECT_EQ(files.CreateFolder("a/b/c").GetMessage(), dir / "root/a" + refused);
    EXPECT_EQ(files.WriteText("a/b/t.txt", "x").GetMessage(), dir / "root/a/b/t.txt: " + dir / "root/a" + refused);
    EXPECT_FALSE(files.FileExists("a/b/t.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere/b"));
    // The root itself may be a link: it is where the user asked the files to go.
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "linked-root");
    const Files linked(dir / "linked-root");
    EXPECT_EQ(linked.CreateFolder("b/c").GetMessage(), "");
    EXPECT_EQ(linked.WriteText("b/c/t.txt", "x").GetMessage(), "");
    EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere/b/c/t.txt"));
}

// A temporary name is a non-empty file name, ".tmp", the digits of a process id, "_" and more
// digits up to the end. In the table -1 marks names that lack one of these parts, such as
// "a.tmp12_3x" with a letter at the end.
TEST(AtomicFile, TemporaryNamesAndStaleOnesLeftByGoneProcesses) {
    const std::pair<const char*, long> names[] = {
        {"Cap_00000001.png.tmp123_4", 123}, {"settings.txt.tmp1_0", 1}, {"x.tmp0_99", 0},
        {".tmp12_3", -1}, {"a.tmp_3", -1}, {"a.tmp12_", -1}, {"a.tmp12_3x", -1}, {"a.tmp1x_3", -1}, {"a.png", -1},
    };
    for (const auto& [name, expectedPid] : names) {
        long pid = -1;
        EXPECT_EQ(platform::AtomicFile::IsTemporaryName(name, pid), expectedPid >= 0) << name;
        if (expectedPid >= 0) {
            EXPECT_EQ(pid, expectedPid) << name;
        }
    }
    TempDir dir;
    // Carries the id of this running process, so the cleanup has to keep it.
    const std::string own = "f.png.tmp" + std::to_string(getpid()) + "_7";
    dir.Write("d/" + own, "mine, may be under way");
    // No process has this id, as it is far above the highest one Linux hands out, so the file
    // counts as left behind.
    dir.Write("d/f.png.tmp999999999_7", "stale");
    dir.Write("d/f.png", "kept");
    EXPECT_EQ(platform::AtomicFile::RemoveStaleTemporaries(dir / "d"), 1);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir / "d")) {
        left.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order. Once sorted, "f.png" comes first because it is a
    // prefix of the other name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"f.png", own}));
    // A durable write leaves the file alone, with nothing beside it.
    EXPECT_EQ(platform::AtomicFile::WriteText(dir / "e/settings.txt", "a=1\n", {.durable = true}).GetMessage(),
              dir / "e/settings.txt: No such file or directory");
    // AtomicFile::WriteText does not create the folder: the same call failed just above while "e"
    // was missing, and succeeds from here on.
    std::filesystem::create_directories(dir / "e");
    EXPECT_EQ(platform::AtomicFile::WriteText(dir / "e/settings.txt", "a=1\n", {.durable = true}).GetMessage(), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "e"), {}), 1);
}
