// SPDX-License-Identifier: MIT
// What every window shares: geometry in twips, the named fonts, the banner and footer
// pictures and the picture exit button.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace velmora::ui {

// Layouts are given in twips; Qt works in device-independent pixels at 96 dpi (15 twips to a
// pixel) and scales for high-DPI screens itself.
int px(int twips);
QRect twipsrect(int left, int top, int width, int height);

// A font by its layout name and size in points. "MS Sans Serif", "Arial" and
// "Times New Roman" fall back to metric-compatible free fonts (installfontsubstitutes).
QFont layoutfont(const QString& family, double points, bool bold = false);
void installfontsubstitutes();

// The banner (800 x 53 px) and footer strip (800 x 65 px) as pictures at a place in twips.
QLabel* addbanner(QWidget* parent, int left, int top, int width, int height);
QLabel* addfooter(QWidget* parent, int left, int top, int width, int height);

// The exit button CommandButton2: 975 x 615 twips, the exit picture on #404040, no caption.
QPushButton* addexitbutton(QWidget* parent, int left, int top);

}  // namespace velmora::ui
