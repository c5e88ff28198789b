// Reading single fields of each kind from JSON, the accepted spellings and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/reflect/FieldOps.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Json;

// A context without objects: references never resolve.
struct NoObjects final : engine::LoadContext {
    // The fixed text lets a test check that the message of a failed lookup reaches the caller.
    bool ResolveRef(std::string_view, RefTarget&, std::string& error) override {
        error = "no objects here";
        return false;
    }
};

template <class F>
bool Read(const char* text, F& out, std::string* error = nullptr) {
    // A fresh context for each call, so errors from an earlier read cannot make this one look
    // failed.
    NoObjects ctx;
    ctx.file = "f";
    bool ok = engine::FieldTraits<F>::Read(Json::parse(text), out, ctx);
    // Hands back the first error only. After a successful read the caller's string keeps its old
    // text.
    if (error && !ctx.errors().empty()) *error = ctx.errors().front();
    // Holds for each read made here: a refusal must leave an error in the context, and a success
    // must leave none.
    EXPECT_EQ(ok, !ctx.failed()) << text;
    return ok;
}

TEST(FieldKinds, NumbersColoursAndAngles) {
    int i = 0;
    EXPECT_TRUE(Read("3.0", i));  // a whole float is an int
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(Read("3.5", i));
    EXPECT_FALSE(Read("\"3\"", i));
    float f = 0;
    EXPECT_TRUE(Read("2", f));
    EXPECT_EQ(f, 2.0f);
    EXPECT_FALSE(Read("true", f));

    struct ColourCase {
        const char* json;
        engine::Color expected;
    };
    // Three numbers leave alpha at 1. In the eight-digit form the last pair is alpha: hex 80 is
    // 128, so 128 / 255 is about 0.502.
    const ColourCase colours[] = {
        {"[1, 0.5, 0]", {1, 0.5f, 0, 1}},
        {"[0, 0, 1, 0.25]", {0, 0, 1, 0.25f}},
        {"\"#FF0000\"", {1, 0, 0, 1}},
        {"\"#00FF0080\"", {0, 1, 0, 128.0f / 255.0f}},
    };
    for (const auto& c : colours) {
        engine::Color col;
        ASSERT_TRUE(Read(c.json, col)) << c.json;
        EXPECT_NEAR(col.r, c.expected.r, 1e-5f) << c.json;
        EXPECT_NEAR(col.g, c.expected.g, 1e-5f) << c.json;
        EXPECT_NEAR(col.a, c.expected.a, 1e-5f) << c.json;
    }
    engine::Color col;
    // In order: digits that are not hex, a colour name, too few numbers and too many.
    for (const char* bad : {"\"#GG0000\"", "\"red\"", "[1, 0]", "[1, 0, 0, 1, 1]"})
        EXPECT_FALSE(Read(bad, col)) << bad;

    engine::Quaternion q;
    ASSERT_TRUE(Read("[90, 0, 0]", q));
    // Turning forward by 90 degrees about x must point it down, to y = -1; a rotation with the
    // opposite sign would give +1.
    engine::Vector3 down = q * engine::Vector3::forward();
    EXPECT_NEAR(down.y, -1.0f, 1e-5f);
    EXPECT_FALSE(Read("[0, 0, 0, 1]", q));  // rotations are written as Euler degrees
}

TEST(FieldKinds, CurvesInEveryAcceptedForm) {
    engine::AnimationCurve c;
    ASSERT_TRUE(Read(R"([[0, 0], [1, 1, 0, 0]])", c));
    EXPECT_EQ(c.length(), 2);
    // JSON has no literal for infinity, so the tangent is written as the string "inf".
    ASSERT_TRUE(Read(R"([{"time": 0, "value": 1, "outTangent": "inf"}, {"time": 2, "value": 3}])", c));
    EXPECT_TRUE(std::isinf(c[0].outTangent));
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);  // an infinite slope holds the left key
    ASSERT_TRUE(Read(R"({"keys": [[0, 0], [1, 1]], "postWrapMode": 2})", c));
    EXPECT_EQ(c.postWrapMode, engine::WrapMode::PingPong);
    // Past the last key at 1, ping-pong runs back: time 1.5 is read as 0.5, where the curve from 0
    // to 1 is at 0.5.
    EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-4f);

    std::string error;
    EXPECT_FALSE(Read(R"({"keys": [[0, 0]], "postWrapMode": 7})", c, &error));
    EXPECT_NE(error.find("postWrapMode"), std::string::npos) << error;
    EXPECT_FALSE(Read(R"([[0, 0], [1]])", c, &error));
    EXPECT_NE(error.find("[1]"), std::string::npos) << error;
    // Unknown members are refused instead of skipped, so a misspelt name such as "key" for "keys"
    // is reported and does not quietly give an empty curve.
    EXPECT_FALSE(Read(R"([{"time": 0, "value": 0, "weight": 1}])", c));
    EXPECT_FALSE(Read(R"({"key": []})", c));
}

TEST(FieldKinds, ListsFailAsAWholeAndKeepTheOldValue) {
    std::vector<int> v{7};
    std::string error;
    // The 1 is valid and comes before the bad element, so elements must not go into the target
    // until the whole list has been read.
    EXPECT_FALSE(Read("[1, \"two\", 3]", v, &error));
    EXPECT_EQ(v, (std::vector<int>{7}));
    EXPECT_NE(error.find("[1]"), std::string::npos) << error;
    EXPECT_TRUE(Read("[]", v));
    EXPECT_TRUE(v.empty());
    engine::Ref<engine::GameObject> r;
    // null is the way to write an empty reference. It needs no lookup, so it succeeds even in a
    // context that resolves nothing.
    EXPECT_TRUE(Read("null", r));
    EXPECT_FALSE(Read("\"@x\"", r, &error));
    EXPECT_NE(error.find("no objects here"), std::string::npos) << error;
    EXPECT_FALSE(Read("\"x\"", r));  // references start with '@'
}

}  // namespace

namespace {
struct LimitedBase : engine::Object {
    int count = 1;
};
struct LimitedDerived : LimitedBase {
    float extra = 0;
};
}  // namespace

// The limit is declared here only; the derived type gets it through Base<LimitedBase>() and does
// not repeat it.
CIRRUS_REFLECT(LimitedBase) { t.Field("count", &LimitedBase::count).Range(1, 10); }
CIRRUS_REFLECT(LimitedDerived) { t.Base<LimitedBase>().Field("extra", &LimitedDerived::extra); }

// A limit set on a base type's field holds for every type built on it.
TEST(FieldKinds, ALimitOnABaseFieldHoldsInDerivedTypes) {
    const engine::TypeInfo* derived = engine::TypeRegistry::Find("LimitedDerived");
    ASSERT_TRUE(derived);
    struct Case {
        const char* json;
        bool ok;
        int count;
    };
    // One value inside the range 1 to 10, one far above it and one just below it. The count of a
    // refused case is not compared.
    for (const Case& c : {Case{R"({"count": 7})", true, 7}, Case{R"({"count": 1000000})", false, 0},
                          Case{R"({"count": 0})", false, 0}}) {
        LimitedDerived object;
        NoObjects ctx;
        ctx.file = "f";
        EXPECT_EQ(engine::TypeRegistry::ReadFields(*derived, &object, Json::parse(c.json), ctx), c.ok)
            << c.json;
        if (c.ok) {
            EXPECT_EQ(object.count, c.count) << c.json;
        } else {
            // Stops the test when there is no error, because calling front() on an empty list is
            // undefined.
            ASSERT_FALSE(ctx.errors().empty()) << c.json;
            EXPECT_NE(ctx.errors().front().find("must be 1 .. 10"), std::string::npos)
                << ctx.errors().front();
        }
    }
}
