// JSON of saved values: bare numbers, bad text, whole numbers written as integers.

#include <gtest/gtest.h>

#include "platform/json.h"
#include "platform/jsonInPlace.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// What decodes, and to what.
TEST(Json, Decode) {
    struct Case {
        const char* text;
        std::optional<json> expected;
    };
    const Case cases[] = {
        {"0", json(0)},
        {" 42\n", json(42)},
        {"-1.5", json(-1.5)},
        {"[8,8,8]", json::array({8, 8, 8})},
        {"{\"a\":1}", json{{"a", 1}}},
        {"\"0\"", json("0")},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"[1,2", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto decoded = pf::decodeJson(c.text);
        ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (decoded) {
            EXPECT_EQ(*decoded, *c.expected) << '"' << c.text << '"';
        }
    }
    EXPECT_TRUE(pf::decodeJson("0")->is_number());
}

// How values are written: whole doubles as integers, others as they are.
TEST(Json, Encode) {
    struct Case {
        json value;
        const char* expected;
    };
    const Case cases[] = {
        {json(9600.0), "9600"},
        {json(0.0), "0"},
        {json(-3.0), "-3"},
        {json(0.5), "0.5"},
        {json(12.34), "12.34"},
        {json(1), "1"},
        {json::array({1.0, 2.5, 8.0}), "[1,2.5,8]"},
        {json{{"best", 10230.0}, {"list", json::array({0.0})}}, "{\"best\":10230,\"list\":[0]}"},
        {json(1e300), "1e+300"},
        {json("9600.0"), "\"9600.0\""},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::encodeJson(c.value), c.expected) << c.value.dump();
}

// A table written and read again comes back equal, in order.
TEST(Json, RoundTripOfATable) {
    json table = json::array();
    for (int i = 0; i < 31; ++i) table.push_back(i * 1.0);
    const auto back = pf::decodeJson(pf::encodeJson(table));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 31u);
    for (int i = 0; i < 31; ++i) EXPECT_EQ((*back)[i].get<double>(), i);
}

// Every JSON the game reads is refused beyond the nesting limit, without a crash, however deep it goes;
// brackets inside texts do not count.
TEST(Json, DecodeRefusesTextNestedBeyondTheLimit) {
    const auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    objects += "1" + std::string(100000, '}');
    struct Case {
        std::string text;
        bool decodes;
    };
    const std::size_t limit = pf::kMaxJsonNesting;
    const Case cases[] = {
        {nested(limit, '[', ']'), true},
        {nested(limit + 1, '[', ']'), false},
        {nested(100000, '[', ']'), false},
        {objects, false},
        {std::string(1000000, '['), false},
        {"[\"" + std::string(1000, '[') + "\"]", true},
        {"[\"\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::nestingWithin(c.text), c.decodes) << c.text.substr(0, 40);
        EXPECT_EQ(pf::decodeJson(c.text).has_value(), c.decodes) << c.text.substr(0, 40);
    }
}

// The text the JSON library writes for a value once every whole double within 2^53 is an integer.
std::string libraryText(json value) {
    const auto wholeAsIntegers = [](auto& self, json& v) -> void {
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0) v = static_cast<std::int64_t>(d);
        }
        if (v.is_structured()) {
            for (auto& item : v) self(self, item);
        }
    };
    wholeAsIntegers(wholeAsIntegers, value);
    return value.dump();
}

// appendJson writes byte for byte what the library writes, appending to what the string holds, for every
// kind of value, number and text; text that is not UTF-8 throws as the library does.
TEST(Json, AppendWritesWhatTheLibraryWrites) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const json values[] = {
        json(nullptr), json(true), json(false), json(0), json(-7), json(std::numeric_limits<std::int64_t>::min()),
        json(std::numeric_limits<std::uint64_t>::max()), json(0.1), json(-0.0), json(1.5e-7), json(123456789.125),
        json(9007199254740994.0), json(-9007199254740992.0), json(1e300), json(5e-324), json(nan), json(inf),
        json(""), json("plain text"), json("a \"quoted\" \\ back\tslash\n"), json(std::string("nul\0!", 5)),
        json("\x7f del"), json("caf\xC3\xA9 \xF0\x9F\x8F\x83"), json::array(), json::object(),
        json::array({1, 2.5, json::array({json::array({}), "x"}), json{{"k", 8.0}}}),
        json{{"z", 1}, {"a\"b", json::array({true, nullptr})}, {"\xC3\xA9", -2.25}},
    };
    for (const json& value : values) {
        std::string out = "prefix:";
        pf::appendJson(value, out);
        EXPECT_EQ(out, "prefix:" + libraryText(value)) << value.dump();
        EXPECT_EQ(pf::encodeJson(value), libraryText(value)) << value.dump();
    }
    std::string out;
    EXPECT_THROW(pf::appendJson(json::array({"ok", "bad \xFF"}), out), json::exception);
    EXPECT_THROW(pf::appendJson(json{{"\xC3", 1}}, out), json::exception);
}

// The kinds of a value's numbers and its text, so that 1 and 1.0 differ.
std::string kinds(const json& value) {
    std::string out = std::to_string(static_cast<int>(value.type()));
    if (value.is_structured()) {
        for (auto it = value.begin(); it != value.end(); ++it) out += "(" + (value.is_object() ? it.key() : "") + kinds(*it) + ")";
    }
    return out + value.dump();
}

// Read in place, every text gives what the library's parser gives (the same value with the same kinds of
// number) or is refused as the parser refuses it, whatever the kept value held before.
TEST(JsonInPlace, DecodeGivesWhatTheParserGives) {
    const char* texts[] = {
        "[3,120.5,7.25]", "[[1,[3,240,0]],[1,17],[0]]", " [ 1 , -2 , 0 , -0 , 1.0 , 2e3 , -1E-2 ] ", "[]", "[[],[[]]]",
        "\"text\"", "\"caf\xC3\xA9\"", "\"esc\\\"aped\\u0041\"", "true", "false", "null", "0", "-0", "18446744073709551615",
        "18446744073709551616", "-9223372036854775808", "123456789012345678", "1234567890123456789", "1e400",
        "{\"a\":[1,2],\"b\":\"c\"}", "[1,{\"x\":null}]", "\xEF\xBB\xBF[1]",
        "", " ", "[1,2", "[1,]", "[,1]", "01", "[01]", "1.", ".5", "-", "+1", "[1 2]", "tru", "nulll", "\"open",
        "\"tab\there\"", "[1]x", "0x10", "[\"\xFF\"]",
    };
    std::vector<json> kept{json(), json::array({1, "long text that is kept", json::array({2})}), json("x"), json::array()};
    std::vector<json> keptWithSpares = kept;
    pf::JsonSpares spares;
    spares.prepare(2, 4, 6);
    for (const char* text : texts) {
        const json parsed = json::parse(text, nullptr, false);
        for (json& into : kept) {
            const bool read = pf::decodeJsonInto(text, into);
            ASSERT_EQ(read, !parsed.is_discarded()) << text;
            if (read) {
                EXPECT_EQ(kinds(into), kinds(parsed)) << text;
            }
        }
        for (json& into : keptWithSpares) {
            const bool read = pf::decodeJsonInto(text, into, &spares);
            ASSERT_EQ(read, !parsed.is_discarded()) << text << " with spares";
            if (read) {
                EXPECT_EQ(kinds(into), kinds(parsed)) << text << " with spares";
            }
            EXPECT_LE(spares.size(), 6u) << text;
        }
    }
}

// An array that a shorter text drops is kept as a spare and comes back, with its memory, when a later text
// has an array there again; the spares never hold more than their limit, and none are kept without room.
TEST(JsonInPlace, DroppedArraysAreKeptAsSparesAndTakenAgain) {
    pf::JsonSpares spares;
    spares.prepare(1, 8, 2);
    json envelope;
    ASSERT_TRUE(pf::decodeJsonInto("[[0],[1,5],[0]]", envelope, &spares));
    EXPECT_EQ(spares.size(), 0u) << "the ready array became the envelope";
    ASSERT_TRUE(pf::decodeJsonInto("[[1,[3,240.5,7.25]],[1,6],[0]]", envelope, &spares));
    const json* message = &envelope[0][1];
    const json::array_t::value_type* elements = message->get_ref<const json::array_t&>().data();

    ASSERT_TRUE(pf::decodeJsonInto("[[0],[1,7],[0]]", envelope, &spares));
    EXPECT_EQ(envelope, json::parse("[[0],[1,7],[0]]"));
    EXPECT_EQ(spares.size(), 1u) << "the message's array is kept";
    ASSERT_TRUE(pf::decodeJsonInto("[[1,[3,250,8]],[1,8],[0]]", envelope, &spares));
    EXPECT_EQ(envelope, json::parse("[[1,[3,250,8]],[1,8],[0]]"));
    EXPECT_EQ(spares.size(), 0u);
    EXPECT_EQ(envelope[0][1].get_ref<const json::array_t&>().data(), elements) << "the same array, not a new one";

    ASSERT_TRUE(pf::decodeJsonInto("[[1],[2],[3],[4],[5]]", envelope, &spares));
    ASSERT_TRUE(pf::decodeJsonInto("[7]", envelope, &spares));
    EXPECT_EQ(envelope, json::array({7}));
    EXPECT_EQ(spares.size(), 2u) << "five arrays dropped, two kept";
    ASSERT_TRUE(pf::decodeJsonInto("[[],[],[]]", envelope, &spares));
    EXPECT_EQ(spares.size(), 0u);
    EXPECT_EQ(envelope, json::parse("[[],[],[]]"));

    pf::JsonSpares none;
    json value = json::parse("[[1,2],[3]]");
    ASSERT_TRUE(pf::decodeJsonInto("[]", value, &none));
    EXPECT_EQ(none.size(), 0u) << "spares that were never prepared keep nothing";
}

// A copy in place equals its source whatever the kept value held before.
TEST(JsonInPlace, CopyEqualsItsSource) {
    const json sources[] = {json::array({3, 120.5, 7.25}), json::array({1, json::array({"a", "longer text than fits"})}),
                            json::array(), json("text"), json(4), json{{"a", 1}}, json(nullptr)};
    for (const json& source : sources) {
        for (const json& before : sources) {
            json into = before;
            pf::copyJsonInto(source, into);
            EXPECT_EQ(kinds(into), kinds(source)) << before.dump() << " -> " << source.dump();
        }
    }
}

}  // namespace
