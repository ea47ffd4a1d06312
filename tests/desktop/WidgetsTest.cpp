// The desktop front end's widgets: the state the model pushes reaches them
// at the sync, not before.
#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

#include "desktop/DesktopFrontEnd.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

TEST_F(ControlsTest, SettersMarkDirtyAndSyncPushesToTheWidgets) {
    form.syncToWidgets();
    EXPECT_FALSE(top.dirty());
    top.setCaption("YOU DID IT!");
    EXPECT_TRUE(top.dirty());
    EXPECT_STREQ(top.caption(), "YOU DID IT!");
    top.setHint("Moves made.");
    top.setShowHint(true);
    top.setBounds(12, 14, 100, 20);
    button.hide();
    ASSERT_NE(widgetOf(top), nullptr);
    EXPECT_NE(widgetOf(top)->geometry(), QRect(12, 14, 100, 20));  // not before the sync
    syncAllForms();
    EXPECT_FALSE(top.dirty());
    EXPECT_EQ(widgetOf(top)->geometry(), QRect(12, 14, 100, 20));
    EXPECT_EQ(widgetOf(top)->toolTip(), QStringLiteral("Moves made."));
    EXPECT_TRUE(widgetOf(button)->isHidden());
    top.setShowHint(false);
    top.setEnabled(false);
    form.syncToWidgets();
    EXPECT_TRUE(widgetOf(top)->toolTip().isEmpty());
    EXPECT_TRUE(widgetOf(top)->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Setting what is already there changes nothing.
    top.setCaption("YOU DID IT!");
    top.setBounds(12, 14, 100, 20);
    EXPECT_FALSE(top.dirty());
}


}  // namespace
}  // namespace quorvel::test
