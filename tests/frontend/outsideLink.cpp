// Outside addresses: every part encoded where it stands, hosts checked, the App Store pages by setting.

#include "frontend/outsideLink.h"

#include <gtest/gtest.h>

#include "platform/json.h"
#include "shell/settings.h"

namespace {

TEST(OutsideLinkTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    // Encoding works on bytes: the two UTF-8 bytes C3 A4 become %C3%A4. The percent sign is itself
    // encoded, so text that is already encoded would be encoded twice. The explicit length 8 keeps
    // the zero byte and what follows it in the string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Icon - Achievements - Long Jump (512x512).png", "Icon%20-%20Achievements%20-%20Long%20Jump%20%28512x512%29.png"},
        {"a/b?c#d&e=f%g+h", "a%2Fb%3Fc%23d%26e%3Df%25g%2Bh"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"L\xC3\xA4ufer", "L%C3%A4ufer"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(frontend::percentEncode(text), encoded) << text;
}

TEST(OutsideLinkTest, AddressesJoinEncodedPartsBehindAPlainHost) {
    // Each part is encoded before joining: the slash inside "c/d" turns into %2F while the joining
    // slash stays, and query pairs keep the order given.
    EXPECT_EQ(frontend::outsideAddress("www.example.org", {"a b", "c/d"}, {{"k y", "v&w"}, {"mt", "8"}}),
              "https://www.example.org/a%20b/c%2Fd?k%20y=v%26w&mt=8");
    // Without parts the address still ends in a slash, and without query pairs there is no
    // question mark.
    EXPECT_EQ(frontend::outsideAddress("127.0.0.1:8080", {}), "https://127.0.0.1:8080/");
    // Refused are a path, space, user part, fragment or line break, a leading dot or hyphen, and a
    // port that is missing, not numeric or six digits long.
    for (const char* host : {"", "evil.test/path", "a b", "host:", "host:80x", "user@host", "host#x", ".host",
                             "-host", "host:123456", "ho\nst"}) {
        EXPECT_EQ(frontend::outsideAddress(host, {"x"}), std::nullopt) << host;
    }
}

TEST(OutsideLinkTest, AppStorePagesComeFromTheConfiguredHostAndNumbers) {
    shell::Settings settings;
    *settings.document = {{"appStore", {{"host", "itunes.apple.com"}, {"numbers", {{"plimset", 583917264}}}}}};
    // Replacing the whole document leaves plimset as the one numbered game, so quorvella below has
    // no page.
    EXPECT_EQ(frontend::appStorePage(settings, "ch", "plimset"),
              "https://itunes.apple.com/ch/app/plimset/id583917264?mt=8");
    EXPECT_EQ(frontend::appStorePage(settings, "us", "quorvella"), std::nullopt);
    (*settings.document)["appStore"]["numbers"]["plimset"] = "583917264";
    // The same digits stored as a JSON string are refused; the number must be a JSON number.
    EXPECT_EQ(frontend::appStorePage(settings, "ch", "plimset"), std::nullopt);
    (*settings.document)["appStore"]["numbers"]["plimset"] = 1;
    (*settings.document)["appStore"].erase("host");
    // The number is valid again here, so the missing host alone prevents the page.
    EXPECT_EQ(frontend::appStorePage(settings, "ch", "plimset"), std::nullopt);
}

}  // namespace
