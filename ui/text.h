// The core's texts (UTF-8 views: catalogue words, labels, names) as the windows show them.
#pragma once

#include <QString>

#include <string_view>

namespace vovazed::ui {

inline QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vovazed::ui
