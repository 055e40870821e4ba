#pragma once

#include <string>
#include <string_view>

#include "platform/hive/regtextdocument.h"

namespace korvex::platform {

inline constexpr std::string_view kRegTextHeader = "Windows Registry Editor Version 5.00";

// Reads the text of a registry export. Nothing in the text can make this fail:
// lines that cannot be read are kept verbatim in their section and noted in the
// document's warnings. Deletions are applied as an import applies them: a
// "[-KEY]" section removes the key and its subtree read so far (the lines under it
// are dropped), and "name"=- removes the value.
RegTextDocument parseRegText(std::string_view text);

// Writes the document as a registry export that people can read and edit; parsing
// the result gives the same document again.
std::string writeRegText(const RegTextDocument &document);

}  // namespace korvex::platform
