// SPDX-License-Identifier: MIT
// "Print" through the system's default printer, a CUPS queue that writes PDF files. Run by
// cupsprint.sh, which sets up the queue and names it and its output folder.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>

#include "results/form2.h"
#include "results/pdfpage.h"
#include "results/resultsupport.h"

using velmora::form2;

namespace {

constexpr int screendpi = 96;

using Snapshot = std::map<QString, QDateTime>;

Snapshot pdffiles(const QDir& folder) {
    Snapshot files;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        files.emplace(file.absoluteFilePath(), file.lastModified());
    }
    return files;
}

// A file that is new or rewritten since before, once it reads as a whole PDF.
std::optional<std::pair<QString, velmora::testing::PdfPage>> newpage(const QDir& folder,
                                                                     const Snapshot& before) {
    for (const auto& [path, modified] : pdffiles(folder)) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == modified) continue;
        if (auto page = velmora::testing::readpdfpage(path, screendpi)) return {{path, *page}};
    }
    return std::nullopt;
}

}  // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        queue_ = qEnvironmentVariable("VELMORA_CUPS_QUEUE");
        output_ = QDir(qEnvironmentVariable("VELMORA_CUPS_OUTDIR"));
        if (queue_.isEmpty()) QSKIP("run by cupsprint.sh, which sets up the printer queue");
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue_);
    }

    void print_data() {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("colour");
        QTest::newRow("landscape-bw") << false << false;
        QTest::newRow("landscape-colour") << false << true;
        QTest::newRow("portrait-bw") << true << false;
        QTest::newRow("portrait-colour") << true << true;
    }

    void print() {
        QFETCH(bool, portrait);
        QFETCH(bool, colour);
        velmora::testing::Session session;
        session.app.request = velmora::testing::inair();
        form2 form(session.app);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (portrait) velmora::testing::press(form, "rbtPortrait");
        if (colour) velmora::testing::press(form, "rbtcolor");
        const Snapshot before = pdffiles(output_);
        velmora::testing::press(form, "btprint");
        QVERIFY(session.sink.messages.empty());

        std::optional<std::pair<QString, velmora::testing::PdfPage>> printed;
        QTRY_VERIFY_WITH_TIMEOUT((printed = newpage(output_, before)).has_value(), 90000);
        QFile::remove(printed->first);
        const velmora::testing::PdfPage& page = printed->second;
        QCOMPARE(page.pages, 1);
        // Qt draws the job's pages itself, so the colour mode shows even though the queue is
        // told nothing of it.
        QCOMPARE(velmora::testing::greyonly(page.image), !colour);

        // The queue writes a landscape job as a portrait page with the content turned, so the
        // window's long side runs down the page.
        const QRect ink = velmora::testing::inkbox(page.image);
        const QSize window = portrait ? ink.size() : ink.size().transposed();
        QVERIFY2(std::abs(window.height() - form.height()) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
        QVERIFY(window.width() > window.height());
        QVERIFY(window.width() <= form.width() + 2);
        if (!portrait) QVERIFY(std::abs(window.width() - form.width()) <= 2);
    }

  private:
    QString queue_;
    QDir output_;
};

QTEST_MAIN(CupsPrintTest)
#include "cupsprint_test.moc"
