/*
 * Runs the command line with argument lists and compares exit status, standard output and standard
 * error. The first tests cover version, help and rejected numbers; the later ones read the type
 * listing both as text and as JSON. Much of the expected text is exact, so rewording a message, a
 * default or a section title in the program means changing it here too.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/RunnerFixtures.h"

namespace {

using Result = testsupport::CommandResult;

Result Shmup(std::vector<std::string> args) { return testsupport::Shmup(std::move(args), false); }

} // namespace

TEST(CommandLine, VersionComesFromTheProject) {
    const Result r = Shmup({"--version"});
    EXPECT_EQ(r.status, 0);
    // regex_match has to cover the whole output, so an additional line or a missing final newline
    // fails.
    EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(shmup \d+\.\d+\.\d+\n)"))) << r.out;
}

TEST(CommandLine, RunHelpShowsTheDefaultsOfFramesAndDt) {
    const Result r = Shmup({"run", "--help"});
    EXPECT_EQ(r.status, 0);
    // The space after 60 is part of the search, otherwise a default such as 600 would pass as
    // well.
    EXPECT_NE(r.out.find("--frames INT:FRAMES=60 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--dt FLOAT:SECONDS=0.01666667 (1/60)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--strict"), std::string::npos) << r.out;
}

TEST(CommandLine, RangeErrorsReadAsAPersonWouldWriteThem) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The upper bound is the largest 32-bit signed integer. Both 1e99 and 3000000000 exceed it and
    // must be named as typed, neither wrapped around nor rounded. A negative count gets a message
    // of its own, and for --dt zero is refused along with negative numbers.
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames: must be 0 or more, got -3\n"},
        {{"--frames", "1e99"}, "--frames: must be a whole number from 0 to 2147483647, got 1e99\n"},
        {{"--frames", "3000000000"}, "--frames: must be a whole number from 0 to 2147483647, got 3000000000\n"},
        {{"--dt", "-1"}, "--dt: must be greater than 0, got -1\n"},
        {{"--dt", "0"}, "--dt: must be greater than 0, got 0\n"},
        {{"--dt", "fast"}, "--dt: must be a number of seconds, got fast\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"run", "scene.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Shmup(args);
        EXPECT_EQ(r.status, 2) << c.message;
        // Compares the first line including its newline. Without a newline, find returns npos,
        // npos + 1 wraps to 0 and the piece is empty, so the check fails as it should.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message) << r.err;
        // Twelve digits in a row would mean that a limit or value such as 1e99 was written out in
        // full somewhere in the error text.
        EXPECT_FALSE(std::regex_search(r.err, std::regex(R"(\d{12})"))) << r.err;
    }
}

TEST(CommandLine, ListTypesShowsOneTypeOrSaysWhichWasMeant) {
    const Result one = Shmup({"list-types", "TweenMoveUpdate2"});
    EXPECT_EQ(one.status, 0);
    // rfind with start position 0 can match at the very beginning and nowhere else, which makes
    // this a test for a prefix.
    EXPECT_EQ(one.out.rfind("TweenMoveUpdate2 (action, TweenUpdate)\n", 0), 0u) << one.out;
    EXPECT_EQ(one.out.find("TweenRotateUpdate2"), std::string::npos);
    EXPECT_NE(one.out.find("\n  [LookAt]\n  orientToPath: bool parameter = true - "), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("\n  time: float parameter = 1 (seconds) - "), std::string::npos) << one.out;
    // A required parameter with a fallback says what happens when it is left unset.
    EXPECT_NE(one.out.find(", required (unset: the action finishes at entry and moves nothing) - "),
              std::string::npos)
        << one.out;

    // A near miss must fail with status 2 and put its suggestion on standard error, leaving
    // standard output empty for anything that reads the listing from there.
    const Result typo = Shmup({"list-types", "SpriteRender"});
    EXPECT_EQ(typo.status, 2);
    EXPECT_EQ(typo.err, "list-types: unknown type \"SpriteRender\"; did you mean SpriteRenderer?\n");
    EXPECT_EQ(typo.out, "");

    // The option spelling and the subcommand must give the same text.
    EXPECT_EQ(Shmup({"--list-types"}).out, Shmup({"list-types"}).out);
}

TEST(CommandLine, ListTypesJsonCarriesTheWholeRegistry) {
    const Result r = Shmup({"list-types", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto all = nlohmann::json::parse(r.out);
    // Returns a copy of the entry with that name. An unknown name records a failure and yields
    // null, and indexing that temporary gives null again, so the comparison at the call fails
    // instead of crashing.
    auto type = [&all](const std::string& name) {
        for (const auto& t : all["types"]) {
            if (t["name"] == name) return t;
        }
        ADD_FAILURE() << name;
        return nlohmann::json();
    };
    auto field = [&type](const std::string& typeName, const std::string& name) {
        // The copy needs a name: looping over the fields of the temporary itself would leave the
        // loop with a dangling reference before C++23.
        const nlohmann::json t = type(typeName);
        for (const auto& f : t["fields"]) {
            if (f["name"] == name) return f;
        }
        ADD_FAILURE() << typeName << "." << name;
        return nlohmann::json();
    };
    EXPECT_EQ(type("Camera")["kind"], "component");
    EXPECT_EQ(type("Camera")["category"], "Rendering");
    EXPECT_EQ(type("TweenControls")["kind"], "action");
    EXPECT_EQ(type("TweenControls")["description"], "Control Panel for all or by ID ");
    EXPECT_EQ(type("MusicLooper")["entryPoints"][0]["name"], "Pause");

    const auto fov = field("Camera", "fieldOfView");
    // The JSON library compares numbers by value across integer and floating types, so 60 and 60.0
    // both match.
    EXPECT_EQ(fov["default"], 60);
    EXPECT_EQ(fov["unit"], "degrees");
    EXPECT_EQ(fov["type"], "float");
    EXPECT_EQ(fov["help"], "Vertical field of view in degrees.");
    EXPECT_EQ(fov["required"], false);
    EXPECT_EQ(fov["state"], false);
    EXPECT_EQ(field("TweenMoveUpdate2", "orientToPath")["default"], true);
    EXPECT_EQ(field("TweenMoveUpdate2", "orientToPath")["section"], "LookAt");
    EXPECT_EQ(field("TweenMoveUpdate2", "updateCall")["enumValues"],
              nlohmann::json({"RegularPhase", "LatePhase", "FixedPhase"}));
    // An exact match with the double 0.99, so the listing must print the short decimal and not the
    // digits of a widened float.
    EXPECT_EQ(field("AnalyticsSendTransaction", "amount")["default"], 0.99);
    EXPECT_EQ(field("AnalyticsSendTransaction", "amount")["required"], true);
    EXPECT_EQ(field("AnalyticsSendTransaction", "amount")["fallback"], "");
    EXPECT_EQ(field("AddFsmFloat", "addValue")["fallback"], "nothing is added");
    EXPECT_EQ(field("AnalyticsSendTransaction", "currency")["default"], "USD");
    // A parameter without a default is listed as JSON null, which differs from an empty string.
    EXPECT_EQ(field("AnalyticsSendTransaction", "productId")["default"], nullptr);  // none
    EXPECT_EQ(field("PixelPerfectCamera", "targetPixelHeight")["default"], 1080);
    EXPECT_EQ(field("Fotaro", "captureFPS")["unit"], "frames per second");
    EXPECT_EQ(field("TweenControls", "descriptionArea")["state"], true);
    EXPECT_EQ(field("TweenControls", "descriptionArea")["default"],
              "Beta: needs version 1.0.665 or later of the tween package.");
    EXPECT_EQ(field("EnableCollider2D", "component")["title"], "Collider");
}

// The section titles the editor shows, each before the field it heads.
TEST(CommandLine, ListTypesShowsEverySectionBeforeItsField) {
    struct Case {
        const char* type;
        const char* section;
        const char* field;
    };
    // Must name each section of the registered types once, because the count at the end is
    // compared with the size of this table. A type that gains a section needs a new row here.
    const Case cases[] = {
        {"EnableCollider2D", "Setup", "sceneNode"},     {"EnableCollider2D", "Options", "enable"},
        {"EnableCollider2D", "Collider Option", "allCollider"},
        {"TweenMoveUpdate2", "LookAt", "orientToPath"}, {"TweenControls", "Controls Setup", "tagType"},
        {"TweenControls", "Tween ID", "tag"},          {"TweenControls", "Controls", "setComplete"},
        {"AnalyticsSendTransaction", "Result", "result"}, {"ScreenTo3dPlanePoint", "Ground", "groundAsTransform"},
        {"ScreenTo3dPlanePoint", "Screen Point", "screenPoint"},
        {"ScreenTo3dPlanePoint", "Result", "worldPointResult"},
    };
    for (const Case& c : cases) {
        const Result r = Shmup({"list-types", c.type});
        // For the first row the text searched for is a line "  [Setup]" followed directly by a
        // line starting "  sceneNode: ", so a field slipped in between would fail.
        EXPECT_NE(r.out.find("\n  [" + std::string(c.section) + "]\n  " + c.field + ": "), std::string::npos)
            << c.type << " " << c.section << "\n" << r.out;
    }
    const Result all = Shmup({"list-types", "--json"});
    size_t sections = 0;
    // Kept in a variable so that the loops below do not walk through a temporary that has already
    // been destroyed.
    const auto parsed = nlohmann::json::parse(all.out);
    for (const auto& t : parsed["types"]) {
        for (const auto& f : t["fields"]) {
            // The comparison adds 1 for a field that starts a section and 0 otherwise. A field
            // without a section must carry an empty string, since get would throw on null.
            sections += !f["section"].get<std::string>().empty();
        }
    }
    EXPECT_EQ(sections, std::size(cases));  // and none elsewhere
}
