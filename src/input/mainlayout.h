// SPDX-License-Identifier: MIT
// The input window's controls as a table: what each one is, its name or caption and its place.
#pragma once

#include <span>
#include <string_view>

namespace velmora::ui {

struct MainControl {
    enum class Kind {
        caption,     // "Times New Roman" 9.75 bold, left of its control
        unit,        // "Arial" 9.75 bold, right of its control
        list,        // pick-only drop-down list
        hiddenlist,  // a code list the user never sees
        textbox,
        button,
        frame,  // Frame1: borderless, holds every control marked inframe
    };
    Kind kind;
    std::string_view name;         // object name; empty for captions and units
    std::string_view text;         // caption, unit or initial text
    bool inframe;                  // placed in Frame1, relative to it
    int left, top, width, height;  // twips
};

// In tab order (top to bottom, left to right); Frame1 comes before the controls it holds.
std::span<const MainControl> mainlayout();

}  // namespace velmora::ui
