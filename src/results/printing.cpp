// SPDX-License-Identifier: MIT
#include "results/printing.h"

#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <QWidget>
#include <algorithm>

namespace velmora::results {

namespace {

constexpr double imagedpi = 300;

}  // namespace

std::unique_ptr<QPrinter> defaultprinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void printwindow(QWidget& window, const PageSettings& settings, const PrinterSource& source,
                 MessageSink& messages) {
    const std::unique_ptr<QPrinter> printer = source();
    if (!printer) {
        messages.show("There is no printer to print to. Please install a printer and try again.");
        return;
    }
    printer->setDocName(window.windowTitle());
    if (!printer->setPageOrientation(settings.orientation)) {
        messages.show("The printer does not accept the chosen orientation. Nothing was printed.");
        return;
    }
    printer->setColorMode(settings.colormode);
    if (printer->colorMode() != settings.colormode) {
        messages.show("The printer does not accept the chosen colour mode. Nothing was printed.");
        return;
    }

    QPainter painter;
    if (!painter.begin(printer.get())) {
        messages.show("The printer could not start the print job. Nothing was printed.");
        return;
    }
    // The page shows the window at its size on the screen. Qt would print a widget through a
    // pixmap at the printer's full resolution (over 300 MB at 1200 dpi); an image of 300 dpi
    // prints as sharp for a tenth of that.
    const double screendpi = window.logicalDpiX();
    const QSizeF pagesize(window.width() * printer->logicalDpiX() / screendpi,
                          window.height() * printer->logicalDpiY() / screendpi);
    const double imagescale = std::min(pagesize.width() / window.width(), imagedpi / screendpi);
    QImage image((QSizeF(window.size()) * imagescale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(imagescale);
    window.render(&image, QPoint(), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // What lies beyond the printable area is cut off, as a printer would.
    painter.setClipRect(QRect(0, 0, printer->width(), printer->height()));
    painter.drawImage(QRectF(QPointF(), pagesize), image);
    const bool ended = painter.end();
    const QPrinter::PrinterState state = printer->printerState();
    if (!ended || state == QPrinter::Error || state == QPrinter::Aborted) {
        messages.show("Printing failed: the page did not reach the printer.");
    }
}

}  // namespace velmora::results
