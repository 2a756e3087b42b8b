// SPDX-License-Identifier: MIT
// The fixed controls of the result window, laid out from a table in twips.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QLabel;
class QWidget;

namespace velmora::results {

// Cell colours of the result rows; the legend swatches show the two marks.
inline constexpr QRgb plaincell = 0xE0E0E0;
inline constexpr QRgb mincoppercell = 0x00FFFF;
inline constexpr QRgb marginalcell = 0xFFC080;

// The window's default font.
QFont windowfont(bool bold = false);

// Gives the label a colour in one role; a background colour is filled in.
void setcolour(QLabel& label, QPalette::ColorRole role, const QColor& colour);

// Creates the pictures, header, legend, table head, the hidden no-result label "error", the
// input summary, the print options and the exit button on form, each under its object name.
void buildlayout(QWidget& form);

}  // namespace velmora::results
