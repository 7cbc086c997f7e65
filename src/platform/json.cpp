// JSON reading and writing of saved values and data files.

#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace pf {

namespace {

// Largest whole number that a double holds exactly: beyond it doubles are no exact whole numbers.
constexpr double kExactWholeLimit = 9007199254740992.0;

// Appends a whole number.
template <class Number>
void appendNumber(Number number, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// Appends a floating-point number: a whole one within the exact range as an integer, others as the JSON
// library writes them (null for what is not finite).
void appendFloat(double d, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";
    } else if (std::trunc(d) == d && std::fabs(d) <= kExactWholeLimit) {
        appendNumber(static_cast<std::int64_t>(d), out);
    } else {
        char digits[64];
        out.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, d));
    }
}

// Appends a text in quotes: plain printable ASCII as it is, anything else as the JSON library escapes it.
void appendText(const std::string& text, std::string& out) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (!plain) {
        out += nlohmann::json(text).dump();
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

bool nestingWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> decodeJson(const std::string& text) {
    if (!nestingWithin(text)) return std::nullopt;
    try {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

std::string encodeJson(const nlohmann::json& value) {
    std::string text;
    appendJson(value, text);
    return text;
}

void appendJson(const nlohmann::json& value, std::string& out) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::null:
        out += "null";
        return;
    case Type::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Type::number_integer:
        appendNumber(value.get<std::int64_t>(), out);
        return;
    case Type::number_unsigned:
        appendNumber(value.get<std::uint64_t>(), out);
        return;
    case Type::number_float:
        appendFloat(value.get<double>(), out);
        return;
    case Type::string:
        appendText(value.get_ref<const std::string&>(), out);
        return;
    case Type::array: {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            appendJson(item, out);
        }
        out += ']';
        return;
    }
    case Type::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            appendText(it.key(), out);
            out += ':';
            appendJson(it.value(), out);
        }
        out += '}';
        return;
    }
    case Type::binary:
    case Type::discarded:
        out += value.dump();
        return;
    }
}

}  // namespace pf
