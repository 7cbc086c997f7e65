#include "shell/settings.h"

#include <fstream>
#include <sstream>

#include "platform/json.h"
#include "platform/quote.h"

namespace shell {

SettingsDocument::SettingsDocument() : json_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
SettingsDocument::SettingsDocument(const SettingsDocument& other) : json_(std::make_unique<nlohmann::json>(*other)) {}
SettingsDocument& SettingsDocument::operator=(const SettingsDocument& other) {
    if (this != &other) json_ = std::make_unique<nlohmann::json>(*other);
    return *this;
}
SettingsDocument::SettingsDocument(SettingsDocument&& other) noexcept = default;
SettingsDocument& SettingsDocument::operator=(SettingsDocument&& other) noexcept = default;
SettingsDocument::~SettingsDocument() = default;

namespace {

// The fields that the game reads by name, taken from the document; throws on a field of the wrong type.
void readFields(Settings& settings) {
    const nlohmann::json& json = *settings.document;
    settings.analyticsKey = json.value("analyticsKey", std::string());
    settings.leaderboards = json.value("leaderboards", std::vector<std::string>());
    settings.achievements = json.value("achievements", std::vector<std::string>());
    settings.links = json.value("links", std::map<std::string, std::string>());
    settings.values = json.value("values", std::map<std::string, std::string>());
}

// Whether a new value may stand where the old one stood: the same JSON type (whole numbers for a whole
// number), and for a list the element type of the old list's first element.
bool sameKind(const nlohmann::json& old, const nlohmann::json& value) {
    if (old.is_number_integer()) return value.is_number_integer();
    if (old.is_number()) return value.is_number();
    if (old.type() != value.type()) return false;
    if (old.is_array() && !old.empty()) {
        for (const nlohmann::json& element : value) {
            if (!sameKind(old.front(), element)) return false;
        }
    }
    return true;
}

// The name of a JSON value's type as a player reads it in a message.
std::string kindName(const nlohmann::json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_boolean()) return "true or false";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

// The node at a dotted key below `node` (nested objects), or nullptr when there is none.
template <class Json>
Json* findIn(Json& node, const std::string& key) {
    Json* at = &node;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = key.find('.', from);
        const std::string part = key.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (!at->is_object() || part.empty()) return nullptr;
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
        if (dot == std::string::npos) return at;
        from = dot + 1;
    }
}

}  // namespace

// Reads the configured values; a missing or broken file leaves every default and logs one line.
Settings Settings::load(const std::filesystem::path& file, pf::Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.line("settings: no file " + file.string() + ", defaults kept");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!pf::nestingWithin(text.str())) {
        log.line("settings: " + file.string() + " nests deeper than " + std::to_string(pf::kMaxJsonNesting) +
                 " levels, defaults kept");
        return {};
    }
    try {
        Settings settings;
        *settings.document = nlohmann::json::parse(text.str());
        if (!settings.document->is_object()) throw nlohmann::json::type_error::create(302, "not an object", nullptr);
        readFields(settings);
        return settings;
    } catch (const nlohmann::json::exception& error) {
        log.line("settings: " + file.string() + " is broken (" + error.what() + "), defaults kept");
        return {};
    }
}

const nlohmann::json* Settings::find(const std::string& key) const { return findIn(*document, key); }

bool Settings::set(const std::string& key, const std::string& value, std::string& error) {
    nlohmann::json* old = findIn(*document, key);
    if (!old) {
        error = "no setting " + pf::quote(key);
        return false;
    }
    nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
    if (!parsed.is_discarded() && !pf::nestingWithin(value)) {
        error = "the value for " + pf::quote(key) + " nests deeper than " + std::to_string(pf::kMaxJsonNesting) + " levels";
        return false;
    }
    if (parsed.is_discarded()) parsed = value;
    if (!sameKind(*old, parsed)) {
        error = "setting " + pf::quote(key) + " takes " + kindName(*old) + ", not " + pf::quote(value);
        return false;
    }
    *old = std::move(parsed);
    readFields(*this);
    return true;
}

}  // namespace shell
