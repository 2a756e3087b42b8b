// SPDX-License-Identifier: MIT
// A printed page as the tests see it: poppler's pdfinfo and pdftoppm read the PDF file.
#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <optional>

namespace velmora::testing {

struct PdfPage {
    int pages = 0;
    QSizeF points;  // the first page, as pdfinfo reports it
    QImage image;   // the first page rendered in colour
};

// Whether pdfinfo and pdftoppm are installed.
bool havepdftools();

// No value when the file is not a readable PDF.
std::optional<PdfPage> readpdfpage(const QString& path, int dpi);

// The smallest rectangle holding every pixel that is not white.
QRect inkbox(const QImage& image);

// Whether every pixel is a shade of grey.
bool greyonly(const QImage& image);

}  // namespace velmora::testing
