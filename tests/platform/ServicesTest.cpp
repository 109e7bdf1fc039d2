// Address opening on the system, and the local analytics log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/SystemUrlOpener.h"
#include "platform/services/UnavailableAnalytics.h"

using namespace platform;

TEST(SystemUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    testsupport::TempDir dir;
    // "touch" stands in for the opener: it creates a file named exactly by its one argument.
    SystemUrlOpener opener("touch");
    // A shell would split or expand the space, semicolon, substitutions, quotes and pipe in this
    // name, so a file called exactly this appears only if the address arrived unchanged.
    const std::string target = dir / "a b;$(echo no)`x`'\"|&.txt";
    ASSERT_TRUE(opener.Open(target));
    // Open returning true does not mean the file exists yet, so this polls every 10 ms for up to
    // 500 rounds, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(target); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(target));
    // A second entry, such as "a", would mean the address was split at its space.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(opener.Open("--help"));  // would be read as an option
    EXPECT_FALSE(SystemUrlOpener("/nonexistent/opener").Open("https://example.com"));
}

TEST(LocalAnalytics, AppendsOneJsonLinePerTransaction) {
    testsupport::TempDir dir;
    LocalAnalytics analytics(dir / "analytics.jsonl");
    AnalyticsTransaction t;
    t.productId = "gems";
    // The float nearest 0.99 is about 0.9900000095; the written line must still say 0.99.
    t.amount = Analytics::DecimalAmount(0.99f);
    t.currency = "USD";
    EXPECT_EQ(analytics.Transaction(t), AnalyticsResult::Ok);
    t.receipt = "r\xFF";  // invalid UTF-8 is replaced, not fatal
    // Set but empty differs from unset: the first record has null here, this one must have "".
    t.signature = "";
    EXPECT_EQ(analytics.Transaction(t), AnalyticsResult::Ok);
    std::ifstream in(dir / "analytics.jsonl");
    std::string first, second, rest;
    std::getline(in, first);
    std::getline(in, second);
    // Exactly two lines: the second transaction is appended and does not replace the first.
    EXPECT_FALSE(std::getline(in, rest));
    EXPECT_EQ(first, R"({"amount":0.99,"currency":"USD","productId":"gems","receipt":null,"signature":null})");
    const auto j = nlohmann::json::parse(second);
    EXPECT_EQ(j["signature"], "");
    EXPECT_TRUE(j["receipt"].is_string());
}

TEST(LocalAnalytics, UnwritableFileAndMissingServiceAnswerNotInitialized) {
    testsupport::TempDir dir;
    LocalAnalytics analytics(dir / "no/such/folder/analytics.jsonl");
    EXPECT_EQ(analytics.Transaction({}), AnalyticsResult::NotInitialized);
    EXPECT_EQ(UnavailableAnalytics().Transaction({}), AnalyticsResult::NotInitialized);
}

TEST(LocalAnalytics, DefaultsToTheSettingsFolder) {
    testsupport::TempDir dir;
    // The test never creates the settings folder itself, yet the log must end up inside it.
    setenv("SHMUP_SETTINGS_DIR", (dir / "settings").c_str(), 1);
    LocalAnalytics analytics;
    EXPECT_EQ(analytics.Transaction({}), AnalyticsResult::Ok);
    EXPECT_TRUE(std::filesystem::exists(dir / "settings/analytics.jsonl"));
    // The environment belongs to the whole process, so later tests would otherwise inherit this
    // folder.
    unsetenv("SHMUP_SETTINGS_DIR");
}
