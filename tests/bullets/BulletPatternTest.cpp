#include "platform/bullets/BulletPattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::BulletPattern;

namespace {

std::string Wrap(const std::string& body) {
    return "<?xml version=\"1.0\" ?>\n<bulletml>\n" + body + "\n</bulletml>\n";
}

/// A top action, then `n` actions each referring to the next, one per line; the last fires.
std::string Chain(int n) {
    std::string body = "<action label=\"top\"><actionRef label=\"a1\"/></action>\n";
    for (int i = 1; i < n; ++i) {
        body += "<action label=\"a" + std::to_string(i) + "\"><actionRef label=\"a" + std::to_string(i + 1) +
                "\"/></action>\n";
    }
    return Wrap(body + "<action label=\"a" + std::to_string(n) + "\"><fire><bullet/></fire></action>");
}

/// Action `label` holding `n` nested repeats, the innermost referring to action `next`.
std::string Repeats(const std::string& label, const std::string& next, int n) {
    std::string s = "<action label=\"" + label + "\">";
    for (int i = 0; i < n; ++i) s += "<repeat><times>2</times><action>";
    s += "<actionRef label=\"" + next + "\"/>";
    for (int i = 0; i < n; ++i) s += "</action></repeat>";
    return s + "</action>";
}

std::string FirstError(const std::string& xml) {
    auto r = BulletPattern::Parse(xml, "p.xml");
    if (r.pattern) {
        return "accepted";
    }
    return r.errors.empty() ? "no message" : r.Text(r.errors.front());
}

} // namespace

TEST(BulletPattern, ReportsTheFileTheLineAndTheProblem) {
    struct Case {
        std::string xml;
        std::string message;
    };
    const Case cases[] = {
        {"", "p.xml:1: the file is empty"},
        {"<bulletml><action label=\"top\">", "p.xml:1: XML error"},
        {"<bullets/>", "p.xml:1: the root element must be <bulletml>"},
        {Wrap("<action label=\"top\">\n<spin/>\n</action>"), "p.xml:4: unknown element <spin>"},
        {Wrap("<action label=\"top\">\n<wiat>1</wiat>\n</action>"), "p.xml:4: unknown element <wiat>; did you mean wait?"},
        {Wrap("<action label=\"top\">\n<wait>1 +</wait></action>"),
         "p.xml:4: bad expression \"1 +\" in <wait>: expected a number"},
        {Wrap("<action label=\"top\"><actionRef label=\"loop\"/></action>\n<action label=\"loop\"><wait>1</wait>\n"
              "<actionRef label=\"loop\"/></action>"),
         "p.xml:5: <actionRef label=\"loop\"> leads back to action \"loop\""},
        {Wrap("<action label=\"top\">\n<repeat><times>1000000000</times><action><fire><bullet/></fire></action>"
              "</repeat></action>"),
         "p.xml:4: repeat count 1000000000 is more than the limit"},
        {Wrap("<action label=\"top\">\n<fire><bulletRef label=\"nope\"/></fire></action>"),
         "p.xml:4: <bulletRef> refers to \"nope\", but no <bullet> has that label"},
        {Wrap("<action label=\"top\">\n<fire/></action>"), "p.xml:4: <fire> needs a <bullet> or <bulletRef>"},
        {Wrap("<action label=\"top\"><fire><direction type=\"sideways\">1</direction><bullet/></fire></action>"),
         "p.xml:3: bad type \"sideways\" of <direction>"},
        {Wrap("<action label=\"main\"><wait>1</wait></action>"), "p.xml:2: no top action"},
        {Wrap("<action label=\"top\"><trigger> </trigger></action>"), "p.xml:3: <trigger> needs a name"},
        {Wrap("<action label=\"top\">\n<fire><bullet/><speed>1</speed><speed>2</speed></fire></action>"),
         "p.xml:4: a second <speed> in <fire>"},
        {Wrap("<bullet label=\"b\"/>\n<bullet label=\"b\"/><action label=\"top\"/>"),
         "p.xml:4: a second <bullet> labelled \"b\""},
        {Wrap("<action label=\"top\" speed=\"3\"/>"), "p.xml:3: unknown attribute \"speed\" of <action>"},
        {Wrap("<action label=\"top\"><wait>1</wait>stray</action>"), "p.xml:3: unexpected text \"stray\""},
    };
    for (const Case& c : cases) {
        const std::string error = FirstError(c.xml);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "expected: " << c.message << "\n     got: " << error;
    }
}

TEST(BulletPattern, RefusesWhatWouldNotRunAsLoaded) {
    struct Case {
        std::string xml;
        std::string message;
    };
    const Case cases[] = {
        // A float count beyond any integer: the message shows it, not what a conversion made of it.
        {Wrap("<action label=\"top\">\n<repeat><times>1e30</times><action/></repeat></action>"),
         "p.xml:4: repeat count 1E+30 is more than the limit of 100000"},
        {Wrap("<action label=\"top\">\n<repeat><times>4e18</times><action/></repeat></action>"),
         "p.xml:4: repeat count 4E+18 is more than the limit of 100000"},
        {"<bulletml><action label=\"top\"/></bulletml>\n<bulletml/>",
         "p.xml:2: a second root element <bulletml> (a pattern file holds one <bulletml>)"},
        // Each reference is one more level for the runner: the top action is level 2, a1 is 3, a127 is 129,
        // entered from a126 on line 129.
        {Chain(127), "p.xml:129: actions, references and repeats nest more than 128 deep here"},
        // A repeat is a level and its action another: 30 of them in a1 (levels 4 to 63) and in a2 (65 to
        // 124) reach a3 at 125, whose nested repeats reach 129 on line 7.
        {Wrap("<action label=\"top\"><actionRef label=\"a1\"/></action>\n" + Repeats("a1", "a2", 30) + "\n" +
              Repeats("a2", "a3", 30) +
              "\n<action label=\"a3\"><repeat><times>2</times><action>\n<repeat><times>2</times><action/></repeat>"
              "</action></repeat></action>"),
         "p.xml:7: actions, references and repeats nest more than 128 deep here"},
    };
    for (const Case& c : cases) {
        const std::string error = FirstError(c.xml);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "expected: " << c.message << "\n     got: " << error;
    }
    // One level less loads (and runs to its end: see the manager's test of the same chain).
    EXPECT_EQ(FirstError(Chain(126)), "accepted");
}

namespace {

/// `before`, then a top action inside `wrappers` plain actions holding `n` nested repeats, one per line
/// (repeat i on line 3 + i, and one more for each line of `before`); the innermost action holds `inner`.
std::string DeepRepeats(const std::string& before, int wrappers, int n, const std::string& inner = "") {
    std::string s = before + "<action label=\"top\">";
    std::string close = "</action>";
    for (int i = 0; i < wrappers; ++i) {
        s += "<action>";
        close += "</action>";
    }
    for (int i = 0; i < n; ++i) s += "\n<repeat><times>1</times><action>";
    s += inner;
    for (int i = 0; i < n; ++i) s += "</action></repeat>";
    return Wrap(s + close);
}

std::vector<std::string> AllErrors(const std::string& xml) {
    auto r = BulletPattern::Parse(xml, "p.xml");
    std::vector<std::string> lines;
    for (const auto& e : r.errors) {
        lines.push_back(r.Text(e));
    }
    return lines;
}

} // namespace

// Past 64 element levels nothing is read: one message at the first element past it, and nothing the cut
// took away (a <times>, an <action>, a label) is reported missing. <bulletml> is level 1, the top action
// level 2 (plus the wrappers), repeat i level 2i + 1 (plus the wrappers).
TEST(BulletPattern, ElementsPastTheNestingLimitGiveOneMessage) {
    const std::string tooDeep = "elements nested too deeply (more than 64 levels)";
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"70 repeats: repeat 32 is level 65", DeepRepeats("", 0, 70), {"p.xml:35: " + tooDeep}},
        {"a repeat at level 64 loses its <times> and <action>", DeepRepeats("", 1, 31), {"p.xml:34: " + tooDeep}},
        {"a label past the limit, referred to from above it",
         DeepRepeats("<action label=\"top1\"><actionRef label=\"deep\"/></action>\n", 0, 40,
                     "<action label=\"deep\"/>"),
         {"p.xml:36: " + tooDeep}},
        {"a mistake above the limit is still reported",
         DeepRepeats("<action label=\"top1\"><fire/></action>\n", 0, 40),
         {"p.xml:3: <fire> needs a <bullet> or <bulletRef>", "p.xml:36: " + tooDeep}},
        {"64 levels load", DeepRepeats("", 0, 31), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllErrors(c.xml), c.errors) << c.name;
    }
}

TEST(BulletPattern, ReadsTheTreeWithReferencesResolved) {
    auto r = BulletPattern::Parse(Wrap(R"(<action label="top1"><fireRef label="f"><param>2</param></fireRef>
        <trigger>  roar </trigger></action>
      <action label="top2"/><action label="other"/>
      <fire label="f"><bulletRef label="b"/></fire>
      <bullet label="b"><actionRef label="other"/><action/></bullet>)"),
                                  "p.xml");
    ASSERT_TRUE(r.pattern) << r.Text(r.errors.front());
    const auto& tops = r.pattern->GetTopActions();
    ASSERT_EQ(tops.size(), 2u);
    const platform::BulletNode* fireRef = tops[0]->commands[0];
    ASSERT_EQ(fireRef->kind, platform::BulletNodeKind::FireRef);
    ASSERT_EQ(fireRef->params.size(), 1u);
    const platform::BulletNode* bullet = fireRef->target->body->target;
    ASSERT_EQ(bullet->commands.size(), 2u);
    EXPECT_EQ(bullet->commands[0]->kind, platform::BulletNodeKind::Action); // inline actions run first
    EXPECT_EQ(tops[0]->commands[1]->text, "roar");
}

TEST(BulletPattern, AnEmptyPatternLoadsAndDoesNothing) {
    auto r = BulletPattern::Parse("<bulletml xmlns=\"http://example.invalid/bulletml\"></bulletml>", "p.xml");
    ASSERT_TRUE(r.pattern);
    EXPECT_TRUE(r.pattern->GetTopActions().empty());
}

namespace {

TEST(BulletPattern, ProblemsAreLineAndMessageRecords) {
    const BulletPattern::Result empty = BulletPattern::Parse("", "p.xml");
    ASSERT_EQ(empty.errors.size(), 1u);
    EXPECT_EQ(empty.errors[0].line, 1);
    EXPECT_EQ(empty.errors[0].message, "the file is empty");
    EXPECT_EQ(empty.Text(empty.errors[0]), "p.xml:1: the file is empty");

    const BulletPattern::Result missing = BulletPattern::Load("/nonexistent/p.xml", "p.xml");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].line, 0); // the file as a whole
    EXPECT_EQ(missing.Text(missing.errors[0]), "p.xml: cannot open the file");
}

} // namespace
