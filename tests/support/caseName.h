#pragma once
// Readable, stable names for the cases of parameterised tests.

#include <cctype>
#include <string>

namespace testing_support {

// A case's test name from its description: the words in CamelCase, everything but letters and digits
// dropped ("braking at 5 m/s" gives "BrakingAt5MS").
inline std::string caseName(const std::string& description) {
    std::string name;
    bool wordStart = true;
    for (unsigned char c : description) {
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += static_cast<char>(wordStart ? std::toupper(c) : c);
        wordStart = false;
    }
    return name;
}

}  // namespace testing_support
