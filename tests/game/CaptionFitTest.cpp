// Captions drawn in the fonts that stand in for the design's: one that is
// wider than its control is drawn smaller until it fits, not cut at the
// control's edges.
#include <QImage>
#include <QPainter>

#include "desktop/QtDrawing.h"
#include "platform/FrontEnd.h"
#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

using CaptionFit = GameFixture;

// Blue pixels of a picture inside a box.
int inkIn(const QImage& picture, const QRect& box, QRgb ink) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) count += picture.pixel(x, y) == ink;
    return count;
}

// The "Keys" caption, 24-pixel bold italic in its 56-pixel label, is wider
// than the label in the stand-in font: the label shows all of its ink, as
// much as the same caption drawn with nothing to cut it.
TEST_F(CaptionFit, KeysCaptionIsDrawnWhole) {
    about->showWindow();
    about->deliverPendingPaint();
    const QImage window = platform::windowPicture(*about);
    const platform::TLabel& keys = about->KeysLabel;
    const platform::TRect r = keys.rectInForm();
    const QRgb ink = platform::toQColor(keys.font().color).rgb();

    constexpr int kRoom = 20;
    QImage free(r.width + 2 * kRoom, r.height + 2 * kRoom, QImage::Format_RGB32);
    free.fill(platform::toQColor(keys.color()));
    {
        QPainter p(&free);
        p.setFont(platform::toQFont(keys.captionFont(r.width)));
        p.setPen(platform::toQColor(keys.font().color));
        const int vertical = keys.centredVertically() ? Qt::AlignVCenter : Qt::AlignTop;
        p.drawText(QRect(kRoom, kRoom, r.width, r.height),
                   Qt::AlignHCenter | vertical | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces, keys.caption());
    }
    const int whole = inkIn(free, free.rect(), ink);
    ASSERT_GT(whole, 0);
    EXPECT_EQ(inkIn(window, QRect(r.left, r.top, r.width, r.height), ink), whole);
    EXPECT_LT(keys.captionFont(r.width).pixelSize, keys.font().pixelSize);
}

// Every caption of both windows, in the font it is drawn with, fits the
// width of its control.
TEST_F(CaptionFit, EveryCaptionFitsItsControl) {
    for (platform::TForm* form : {static_cast<platform::TForm*>(game.get()), static_cast<platform::TForm*>(about.get())}) {
        for (int i = 0; i < form->controlCount(); ++i) {
            const platform::TControl& c = *form->controlAt(i);
            if (!c.hasCaption() || c.caption()[0] == '\0' || c.font().pixelSize <= 0) continue;
            const platform::TFont f = c.captionFont(c.width());
            platform::TTextSize size;
            ASSERT_TRUE(platform::frontEnd().measureText(f, c.caption(), size));
            EXPECT_LE(size.width, c.width()) << c.name() << " \"" << c.caption() << "\" at " << f.pixelSize << " px";
        }
    }
}

}  // namespace
}  // namespace quorvel::test
