// JSON reading and writing of saved values and data files.

#include "platform/json.h"

#include <cmath>

namespace pf {

namespace {

// A copy of the value in which every whole floating-point number has become an integer.
nlohmann::json wholeNumbersAsIntegers(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        constexpr double kLimit = 9007199254740992.0;  // 2^53: beyond it doubles are no exact whole numbers
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= kLimit) {
            return nlohmann::json(static_cast<std::int64_t>(d));
        }
        return value;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value) out.push_back(wholeNumbersAsIntegers(item));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = wholeNumbersAsIntegers(it.value());
        return out;
    }
    return value;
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
    return wholeNumbersAsIntegers(value).dump();
}

}  // namespace pf
