/*
 * Checks a store of string pairs that its constructor reads from a file and that Set writes back.
 * Set returns an error whose message is empty once the value is saved, while trouble met in
 * reading is kept for GetLoadProblem. Each test works in its own temporary folder.
 */
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../support/TempDir.h"

using platform::KeyValueStore;
using testsupport::TempDir;

TEST(KeyValueStore, AValueSetInOneRunIsThereInTheNext) {
    TempDir dir;
    // The folder "settings" does not exist yet, so the first Set has to create it.
    const std::string file = dir / "settings/settings.txt";
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.Has("k"));
        EXPECT_EQ(store.Get("k", "none"), "none");
        EXPECT_EQ(store.Set("k", "FotaroRecording_1/AudioData_1.txt").GetMessage(), "");
        EXPECT_EQ(store.Set("odd=key\\", "two\nlines\r=").GetMessage(), "");
        EXPECT_EQ(store.Set("k", "replaced").GetMessage(), "");
    }
    KeyValueStore next(file);
    EXPECT_EQ(next.GetLoadProblem(), "");
    EXPECT_EQ(next.Get("k"), "replaced");
    EXPECT_EQ(next.Get("odd=key\\"), "two\nlines\r=");
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // An equals sign becomes \e, a backslash is doubled, and line ends become \n and \r. Each
    // entry thus stays on one line, and its only bare equals sign is the one between key and
    // value.
    EXPECT_EQ(s.str(), "k=replaced\nodd\\ekey\\\\=two\\nlines\\r\\e\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "settings"), {}), 1);  // no temporary left
}

TEST(KeyValueStore, BrokenLinesAreSkippedAndReported) {
    TempDir dir;
    const std::string file = dir.Write("settings.txt", "a=1\nno equals sign\nb=2\n");
    KeyValueStore store(file);
    EXPECT_EQ(store.Get("a"), "1");
    EXPECT_EQ(store.Get("b"), "2");
    EXPECT_EQ(store.GetLoadProblem(), file + ":2: expected key=value, line skipped");
}

TEST(KeyValueStore, DefaultFileLivesInTheSettingsFolder) {
    TempDir dir;
    setenv("SHMUP_SETTINGS_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(KeyValueStore::DefaultFile(), dir / "settings.txt");
    unsetenv("SHMUP_SETTINGS_DIR");
}

TEST(KeyValueStore, AnUnwritableFileKeepsTheValueInMemoryAndSaysWhy) {
    TempDir dir;
    dir.Write("blocked", "a file where the folder should be");
    KeyValueStore store(dir / "blocked/settings.txt");
    const std::string e = store.Set("k", "v").GetMessage();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(e.rfind(dir / "blocked", 0), 0u) << e;
    EXPECT_EQ(store.Get("k"), "v");
}
