// Reading the command line's json output back in tests.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace vovazed::testing_support {

// Values of one field in json output, in row order.
inline std::vector<double> JsonField(const std::string& json, const std::string& field) {
    std::vector<double> values;
    const std::regex re("\"" + field + "\": ([-0-9.e+]+)");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), re); it != std::sregex_iterator();
         ++it)
        values.push_back(std::stod((*it)[1]));
    return values;
}

}  // namespace vovazed::testing_support
