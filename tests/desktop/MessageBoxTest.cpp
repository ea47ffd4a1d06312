// The desktop's warning box shows its texts as they are: a path in it is
// UTF-8, and a "<b>" in a folder's name is part of the name, not markup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/FrontEnd.h"

namespace quorvel::test {
namespace {

struct SeenBox {
    bool shown = false;
    QString caption, text;
    Qt::TextFormat format = Qt::AutoText;
};

// The box is modal: it is read and closed from inside its own loop.
SeenBox showAndRead(const char* caption, const char* text) {
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen = SeenBox{true, box->windowTitle(), box->text(), box->textFormat()};
        box->accept();
    });
    platform::frontEnd().warningBox(caption, text);
    return seen;
}

TEST(WarningBox, ShowsAPathAsPlainUtf8Text) {
    const char* path = "Unable to write to /home/zo\xc3\xab/<b>games</b>/quorvel.DAT";
    const SeenBox seen = showAndRead("Quorvel", path);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(seen.text, QString::fromUtf8(path));
    EXPECT_EQ(seen.format, Qt::PlainText);
}

}  // namespace
}  // namespace quorvel::test
