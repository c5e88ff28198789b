#pragma once
// The icon contact sheet: every icon at 64 px, white on a dark tile and tinted on a
// light tile, labelled with its name, in the order of AllIcons().
#include <string>
#include <vector>

#include "Icons.h"

namespace icongen {

// `pictures` match `icons` one to one; `iconSize` is the drawn size (64 shows the phone
// size, 128 the detail). Labels use the TrueType font at `fontPath`; without
// it the sheet is written unlabelled. Returns false when the file cannot be written.
bool WriteContactSheet(const std::vector<Icon>& icons, const std::vector<Picture>& pictures,
                       const std::string& path, const std::string& fontPath, int iconSize = 64);

}  // namespace icongen
