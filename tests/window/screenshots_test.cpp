/*
 * Runs the screenshots program as a child process and judges it from outside, by its exit code,
 * its standard error and the PNG files it leaves. Both tests go through runScreenshots and work in
 * a temporary folder that is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/qt_app.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

ProgramRun runScreenshots(const QStringList& arguments) {
    worksheet::testing::qtApp();
    QProcess program;
    program.start(QStringLiteral(WORKSHEET_SCREENSHOTS_PROGRAM), arguments);
    // A program that cannot be started lands here too, since waitForFinished then returns false,
    // as do a run of over two minutes and a crash. All give -1, which no test expects.
    if (!program.waitForFinished(120'000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return {-1, QString::fromLocal8Bit(program.readAllStandardError())};
    }
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

struct Picture {
    const char* file;
    QSize size;
};

// The window's client area as designed, and a landscape A4 page at 150 dots per inch.
const Picture kPictures[] = {
    {"initial-screen.png", {1351, 700}},
    {"figure-p-inside.png", {1351, 700}},
    {"secants-memo-lines.png", {1351, 700}},
    {"printed-page.png", {1754, 1240}},
};

TEST(Screenshots, WritesEveryPictureAtItsDesignSizeIntoAFolderItMakes) {
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("data/screenshots"));

    const ProgramRun run = runScreenshots({folder});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    std::vector<QImage> images;
    for (const Picture& p : kPictures) {
        const QString path = folder + '/' + QString::fromLatin1(p.file);
        const QImage image(path, "PNG");
        // Stopping at the first unreadable picture keeps images in step with kPictures, so that
        // one index serves both below.
        ASSERT_FALSE(image.isNull()) << p.file;
        EXPECT_EQ(image.size(), p.size) << p.file;
        images.push_back(image);
    }
    // Each window picture shows a later state than the one before: the program really works
    // the window between them.
    for (std::size_t i = 1; i + 1 < images.size(); ++i) {
        // With four pictures i takes the values 1 and 2: the printed page is left out, as its
        // other size alone would make it differ.
        EXPECT_NE(images[i], images[i - 1]) << kPictures[i].file;
    }
}

TEST(Screenshots, AFolderThatCannotBeMadeOrAMissingFolderIsRefusedWithAMessage) {
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString file = root.filePath(QStringLiteral("a-file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    // The path leads through a plain file, so no folder can be made beneath it.
    const ProgramRun underAFile = runScreenshots({file + QStringLiteral("/pictures")});
    EXPECT_EQ(underAFile.exitCode, 1);
    EXPECT_TRUE(underAFile.errors.contains(file)) << underAFile.errors.toStdString();

    const ProgramRun noFolder = runScreenshots({});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_TRUE(noFolder.errors.contains(QStringLiteral("usage"))) << noFolder.errors.toStdString();
}

}  // namespace
