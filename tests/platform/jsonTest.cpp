// JSON of saved values: bare numbers, bad text, whole numbers written as integers.

#include <gtest/gtest.h>

#include "platform/json.h"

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

}  // namespace
