/*
 * Checks both ways an address can be opened: through the system opener, or, when the settings say
 * the game runs in a web page, through a script handed to the page host. Recording services catch
 * what the action sends. For the page route the script is also executed by Node.js against a stub
 * window, so the test compares what a real JavaScript parser makes of the escapes and not just
 * their spelling. Node.js must therefore be on the path.
 */
#include "actions/misc/ApplicationOpenUrl.h"

#include <cstdio>
#include <fstream>

#include "../../support/TempDir.h"
#include "MiscScene.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/WebScript.h"

using misctest::MiscScene;
using misctest::RecordingHost;
using misctest::RecordingOpener;

namespace {

// params needs at least one member, because a comma already stands before it.
std::string Scene(const std::string& params) {
    return R"({"objects": [{"name": "Menu", "components": [{"type": "StateMachine",
      "states": [{"name": "Open", "actions": [{"type": "ApplicationOpenUrl", )" + params + R"(}],
                  "transitions": {"FINISHED": "Done"}}, {"name": "Done"}]}]}]})";
}

/// Runs `script` with Node.js against a stub window.open; returns what it received as "url|name".
std::string RunInNode(const std::string& script) {
    testsupport::TempDir dir;
    const std::string file = dir.Write("page.js", "const window = {open(u, n) { process.stdout.write(u + '|' + n); }};\n" +
                                                      script + "\n");
    std::string out;
    FILE* p = popen(("node " + file).c_str(), "r");  // test-owned temp path, no outside input
    if (!p) return "<node failed>";
    char buf[256];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose waits for the shell and returns a wait status, not a plain exit code. If node cannot
    // be found, popen still succeeds, the shell exits with 127 and the text reads "<node exit
    // 32512>" (127 * 256), which then shows up in the failed comparison.
    const int status = pclose(p);
    return status == 0 ? out : "<node exit " + std::to_string(status) + ">";
}

} // namespace

TEST(ApplicationOpenUrl, OpensWithTheSystemAndFinishes) {
    for (const std::string url : {"https://example.com/a?b=1&c='2'", ""}) {
        // Dumping through json adds the quotes and escapes, so the address survives being embedded
        // in the scene text. The empty address must reach the opener too, and the state must still
        // finish.
        MiscScene s(Scene(R"("url": )" + platform::json(url).dump()));
        auto& opener =
            static_cast<RecordingOpener&>(s.engine.GetServices().Set<platform::UrlOpener>(std::make_unique<RecordingOpener>()));
        s.Frames(1);
        EXPECT_EQ(opener.opened, std::vector<std::string>{url});
        EXPECT_EQ(s.Machine("Menu").GetActiveStateName(), "Done");
        EXPECT_TRUE(s.engine.GetLog().GetLines().empty());
    }
}

TEST(ApplicationOpenUrl, InAWebPageTheHostOpensTheExactAddressInTheNamedWindow) {
    const std::string url = "https://example.com/it's?q=\"x\"&back=\\slash\nline\r</script><script>alert(1)</script>"
                            "\xE2\x80\xA8\xE2\x80\xA9`${1}`";
    const std::string title = "Shop 'window' </SCRIPT>";
    MiscScene s(Scene(R"("url": )" + platform::json(url).dump() + R"(, "WebWindowTitle": )" + platform::json(title).dump()));
    // Has to be set before the first frame, in which the action picks its route. The opener is
    // installed as well, to show that it stays unused.
    platform::PlatformSettings::Of(s.engine.GetServices()).runsInWebPage = true;
    auto& opener =
        static_cast<RecordingOpener&>(s.engine.GetServices().Set<platform::UrlOpener>(std::make_unique<RecordingOpener>()));
    auto& host =
        static_cast<RecordingHost&>(s.engine.GetServices().Set<platform::WebPageHost>(std::make_unique<RecordingHost>()));
    s.Frames(1);
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(host.scripts.size(), 1u);
    const std::string& script = host.scripts[0];
    // A raw "<" could form a closing script tag, and a raw line break or U+2028 can end a string
    // literal in older JavaScript engines, so none may appear unescaped.
    for (const char* forbidden : {"<", ">", "\n", "\r", "\xE2\x80\xA8"}) {
        EXPECT_EQ(script.find(forbidden), std::string::npos) << "raw " << forbidden << " in " << script;
    }
    EXPECT_EQ(RunInNode(script), url + "|" + title);
}

TEST(WebScript, EscapesEveryCharacterThatCouldEndTheLiteral) {
    EXPECT_EQ(platform::WebScript::StringLiteral("a'b\\c\nd<e>&\"\x01"), R"('a\'b\\c\nd\u003Ce\u003E\u0026\u0022\u0001')");
    EXPECT_EQ(platform::WebScript::OpenWindow("u", ""), "window.open('u', '');");
}
