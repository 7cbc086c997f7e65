#include "platform/jsonInPlace.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace pf {

namespace {

using nlohmann::json;

// Arrays nested deeper than this are left to the parser.
constexpr int kMaxDepth = 256;
// Whole numbers of at most this many digits fit a 64-bit integer of either sign.
constexpr std::ptrdiff_t kSafeDigits = 18;

// Elements a new array has room for from the start: the short arrays of messages never grow.
constexpr std::size_t kNewArrayRoom = 4;

// Makes a value an array, keeping the one it is; a new one with room for a few elements.
json::array_t& arrayIn(json& into) {
    if (!into.is_array()) {
        into = json::array();
        into.get_ref<json::array_t&>().reserve(kNewArrayRoom);
    }
    return into.get_ref<json::array_t&>();
}

// Makes a value a text, keeping the one it is.
void setText(json& into, std::string_view text) {
    if (into.is_string()) {
        into.get_ref<std::string&>().assign(text.data(), text.size());
    } else {
        into = std::string(text);
    }
}

// Reads the values it can read without the parser: arrays, numbers, texts of printable ASCII without
// escapes, and the literals. Anything else, well formed or not, it leaves to the parser.
class InPlaceReader {
public:
    // Reads a text from its start, keeping dropped arrays in the spares and taking new ones from them
    // (when there are spares).
    InPlaceReader(std::string_view text, JsonSpares* spares)
        : at_(text.data()), end_(text.data() + text.size()), spares_(spares) {}

    // Reads the whole text as one value, with white space around it; false when it cannot.
    bool readWhole(json& into) {
        skipSpace();
        if (!readValue(into, 0)) return false;
        skipSpace();
        return at_ == end_;
    }

private:
    // Passes the white space JSON allows between tokens.
    void skipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
    }

    // Reads one value of any kind it handles.
    bool readValue(json& into, int depth) {
        if (at_ == end_) return false;
        if (spares_ && *at_ != '[') spares_->keep(into);
        switch (*at_) {
        case '[':
            return readArray(into, depth);
        case '"':
            return readText(into);
        case 't':
            return readLiteral("true", into, json(true));
        case 'f':
            return readLiteral("false", into, json(false));
        case 'n':
            return readLiteral("null", into, json(nullptr));
        default:
            return readNumber(into);
        }
    }

    // Reads an array into the array `into` holds, element by element.
    bool readArray(json& into, int depth) {
        if (depth >= kMaxDepth) return false;
        ++at_;
        if (!into.is_array() && spares_) spares_->take(into);
        json::array_t& items = arrayIn(into);
        std::size_t count = 0;
        skipSpace();
        if (at_ < end_ && *at_ == ']') {
            ++at_;
            dropFrom(items, 0);
            return true;
        }
        for (;;) {
            skipSpace();
            if (count == items.size()) addElement(items);
            if (!readValue(items[count], depth + 1)) return false;
            ++count;
            skipSpace();
            if (at_ == end_) return false;
            const char next = *at_++;
            if (next == ']') break;
            if (next != ',') return false;
        }
        dropFrom(items, count);
        return true;
    }

    // Adds the element that the text goes on with: a spare array when it is an array and one is kept.
    void addElement(json::array_t& items) {
        json spare;
        if (spares_ && at_ < end_ && *at_ == '[' && spares_->take(spare)) {
            items.push_back(std::move(spare));
        } else {
            items.emplace_back();
        }
    }

    // Drops the elements from a place on, keeping the arrays among them as spares.
    void dropFrom(json::array_t& items, std::size_t count) {
        if (spares_) {
            for (std::size_t i = count; i < items.size(); ++i) spares_->keep(items[i]);
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(count), items.end());
    }

    // Reads a text of printable ASCII without escapes.
    bool readText(json& into) {
        const char* start = ++at_;
        while (at_ < end_ && *at_ != '"') {
            const char c = *at_;
            if (c < 0x20 || c >= 0x7F || c == '\\') return false;
            ++at_;
        }
        if (at_ == end_) return false;
        setText(into, std::string_view(start, static_cast<std::size_t>(at_ - start)));
        ++at_;
        return true;
    }

    // Reads one of the literals true, false and null.
    bool readLiteral(const char* word, json& into, json value) {
        const std::size_t length = std::strlen(word);
        if (static_cast<std::size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) return false;
        at_ += length;
        into = value;
        return true;
    }

    // Passes digits; how many there were.
    std::ptrdiff_t digits() {
        const char* start = at_;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ - start;
    }

    // Reads a number of JSON's grammar: a whole number as the parser keeps it (unsigned when not negative,
    // signed when negative), one with a fraction or an exponent as a double.
    bool readNumber(json& into) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_) return false;
        std::ptrdiff_t whole = 0;
        if (*at_ == '0') {
            ++at_;
            whole = 1;
        } else {
            whole = digits();
            if (whole == 0) return false;
        }
        bool fractional = false;
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            if (digits() == 0) return false;
            fractional = true;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (digits() == 0) return false;
            fractional = true;
        }
        if (fractional) {
            double value = 0;
            const auto [end, error] = std::from_chars(start, at_, value);
            if (error != std::errc() || end != at_) return false;
            into = value;
            return true;
        }
        if (whole > kSafeDigits) return false;
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(start, at_, value);
        if (error != std::errc() || end != at_) return false;
        if (negative) {
            into = value;
        } else {
            into = static_cast<std::uint64_t>(value);
        }
        return true;
    }

    const char* at_;
    const char* end_;
    JsonSpares* spares_;
};

}  // namespace

void copyJsonInto(const json& from, json& into) {
    if (&from == &into) return;
    if (from.is_array()) {
        const json::array_t& source = from.get_ref<const json::array_t&>();
        json::array_t& items = arrayIn(into);
        if (items.size() > source.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(source.size()), items.end());
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (i == items.size()) items.emplace_back();
            copyJsonInto(source[i], items[i]);
        }
    } else if (from.is_string()) {
        setText(into, from.get_ref<const std::string&>());
    } else {
        into = from;
    }
}

void JsonSpares::prepare(std::size_t count, std::size_t room, std::size_t limit) {
    limit_ = std::max(count, limit);
    arrays_.reserve(limit_);
    while (arrays_.size() < count) {
        json array = json::array();
        array.get_ref<json::array_t&>().reserve(room);
        arrays_.push_back(std::move(array));
    }
}

bool JsonSpares::take(json& into) {
    if (arrays_.empty()) return false;
    into = std::move(arrays_.back());
    arrays_.pop_back();
    return true;
}

void JsonSpares::keep(json& dropped) {
    if (dropped.is_array() && arrays_.size() < limit_) arrays_.push_back(std::move(dropped));
}

bool decodeJsonInto(std::string_view text, json& into, JsonSpares* spares) {
    if (InPlaceReader(text, spares).readWhole(into)) return true;
    try {
        into = json::parse(text.data(), text.data() + text.size(), nullptr, false);
    } catch (...) {
        into = nullptr;
        return false;
    }
    return !into.is_discarded();
}

}  // namespace pf
