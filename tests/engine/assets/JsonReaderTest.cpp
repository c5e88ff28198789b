/*
 * Checks how JsonReader turns JSON values into engine types and what its error texts say when it
 * cannot. Both tests are table driven: each failing case runs inside ErrorOf, which turns an
 * AssetError into its text, and that text is searched for an expected fragment. The fragments pin
 * down where the fault lies, as a field path for wrong values and as a line and column for broken
 * syntax.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"

using namespace engine;
using nlohmann::json;

namespace {

// The error text of f(), or "" when it did not throw.
template <class F>
std::string ErrorOf(F&& f) {
    // Only AssetError is caught. An exception of another type passes through and fails the test,
    // so a raw library error cannot pass for a readable one.
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(JsonReader, ConvertsValuesAndNamesTheFieldWhenItCannot) {
    // Some values sit on an edge: 4.0 is written as a fraction yet converts to int, 2.5 does not,
    // and 3000000000 is above the 32-bit int maximum of 2147483647.
    json doc = json::parse(R"({
        "count": 3, "whole": 4.0, "half": 2.5, "big": 3000000000, "name": "Sky_1", "on": true,
        "pos": [1, 2, 3], "rgb": [1, 0.5, 0], "rgba": [1, 0.5, 0, 0.25], "pair": [1, "x"],
        "shapes": [{"points": [[0, 0]]}]
    })");
    JsonReader r(doc);
    EXPECT_EQ(r.Require<int>("count"), 3);
    EXPECT_EQ(r.Require<int>("whole"), 4);
    EXPECT_FLOAT_EQ(r.Require<float>("half"), 2.5f);
    EXPECT_EQ(r.Require<std::string>("name"), "Sky_1");
    EXPECT_TRUE(r.Require<bool>("on"));
    EXPECT_EQ(r.Require<Vector3>("pos"), Vector3(1, 2, 3));
    // Three numbers are enough for a colour, and alpha then becomes 1. A fourth number replaces
    // that default.
    EXPECT_FLOAT_EQ(r.Require<Color>("rgb").a, 1.0f);
    EXPECT_FLOAT_EQ(r.Require<Color>("rgba").a, 0.25f);
    EXPECT_EQ(r.Get<int>("absent", 7), 7);
    EXPECT_EQ(r["shapes"].At(0)["points"].At(0).As<Vector2>(), Vector2(0, 0));

    struct Case {
        const char* name;
        std::function<void()> read;
        const char* expected;
    };
    // The texts are fragments, not whole messages, so wording after them may change freely. In the
    // last case the allowed name is "point", so the present field "points" is the one reported,
    // with its full path from the root.
    const Case cases[] = {
        {"fraction as int", [&] { r.Require<int>("half"); }, "field 'half': expected a whole number"},
        {"int overflow", [&] { r.Require<int>("big"); }, "field 'big': number 3000000000 does not fit"},
        {"text as number", [&] { r.Require<float>("name"); },
         "field 'name': expected a number, found string"},
        {"number as bool", [&] { r.Require<bool>("count"); }, "field 'count': expected true or false"},
        {"missing", [&] { r.Require<int>("levelId"); }, "top level: missing required field 'levelId'"},
        {"short vector", [&] { r.Require<Vector4>("pos"); },
         "field 'pos': expected an array of 4 numbers, found 3 elements"},
        {"element type", [&] { r.Require<Vector2>("pair"); }, "field 'pair[1]': expected a number"},
        {"past the end", [&] { r["shapes"].At(1); }, "field 'shapes': index 1 is past the end (1 elements)"},
        {"nested", [&] { r["shapes"].At(0)["points"].At(0).As<Vector3>(); },
         "field 'shapes[0].points[0]': expected an array of 3 numbers"},
        {"unknown field", [&] { r["shapes"].At(0).ExpectOnly({"point"}); },
         "field 'shapes[0].points': unknown field"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.read);
        // An empty result, meaning nothing was thrown, does not contain the fragment either, so a
        // read that wrongly succeeds fails here too.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": got \"" << error << '"';
    }
}

TEST(JsonReader, SyntaxErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first case leaves the column open. The second text has 11 characters and stops inside
    // the array, so the error lies one past its end, at column 12. For empty text the same rule
    // gives column 1.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "line 3, column"},
        {"{\"a\": [1, 2", "line 1, column 12"},
        {"", "line 1, column 1"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf([&] { JsonReader::Parse(c.text); });
        EXPECT_NE(error.find("JSON syntax error at " + std::string(c.expected)), std::string::npos) << error;
    }
}
