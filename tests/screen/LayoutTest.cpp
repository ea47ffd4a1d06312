// The layout pass on resize: the start-up sound check, the board's place in
// the window, the restored window, the display mode and the labels.
#include <cstdio>

#include "headless/HeadlessFrontEnd.h"
#include "support/GeometryPrint.h"
#include "support/ScreenFixture.h"

namespace quorvel::test {
namespace {

using platform::WindowState;

using Layout = ScreenFixture;

TEST_F(Layout, FirstResizeChecksTheSoundsOnceWhateverTheSoundOption) {
    f().soundOn = 0;
    resizeToDesign();
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"lifeis.wav", "snapto.wav"}));
    ASSERT_EQ(platform::recordedMessageCount(), 1);
    EXPECT_STREQ(platform::recordedMessageCaption(0), "Missing Wave File: 'snapto.wav' ");
    EXPECT_STREQ(platform::recordedMessageText(0),
                 "The game will work but may be too fast.\nTry sound off.");

    // Later resizes stay silent, though the wave file is still missing.
    resize(800, 600);
    resize(kDesignOuterWidth, kDesignClientHeight, WindowState::Normal);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(platform::recordedMessageCount(), 1);
}

// A folder holding the two wave files of the check (a bare header is all
// the recorder looks at).
std::string folderWithCheckSounds() {
    const std::string dir = ::testing::TempDir();
    const char header[] = "RIFF\x24\0\0\0WAVE";
    for (const char* name : {"lifeis.wav", "snapto.wav"}) {
        std::FILE* file = std::fopen((dir + "/" + name).c_str(), "wb");
        if (file == nullptr) return {};
        std::fwrite(header, 1, sizeof header - 1, file);
        std::fclose(file);
    }
    return dir;
}

TEST_F(Layout, NoWarningWhenTheWaveFilesArePresent) {
    const std::string dir = folderWithCheckSounds();
    ASSERT_FALSE(dir.empty());
    platform::setSoundRecorder(true, dir.c_str());
    resizeToDesign();
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"lifeis.wav", "snapto.wav"}));
    EXPECT_EQ(platform::recordedMessageCount(), 0);
}

// What the window holds while a start-up cue plays or its box stands: the
// finished start screen, painted, never the controls at their design places.
struct StartScreenSeen {
    bool laidOut = false;
    bool painted = false;
    bool countersShown = false;
    bool tableDrawn = false;
};

class WatchingFrontEnd : public platform::HeadlessFrontEnd {
public:
    explicit WatchingFrontEnd(TJForm*& form) : form_(form) {}
    bool playCue(const char* waveName) override {
        cues.push_back(look());
        return HeadlessFrontEnd::playCue(waveName);
    }
    void warningBox(const char* caption, const char* text) override {
        box.push_back(look());
        HeadlessFrontEnd::warningBox(caption, text);
    }
    std::vector<StartScreenSeen> cues, box;

private:
    StartScreenSeen look() const {
        const TJForm& w = *form_;
        // Left of the board frame, on the table drawn behind it.
        const int x = w.tableRect.left + 2, y = w.centreY;
        return StartScreenSeen{w.laidOut, !w.invalidated(), w.movesnumLabel.visible() && w.togoLabel.visible(),
                               w.laidOut && w.Canvas.Pixel(x, y) != w.color()};
    }
    TJForm*& form_;
};

TEST_F(Layout, StartUpCheckComesAfterTheFinishedStartScreen) {
    TJForm* shown = form.get();
    WatchingFrontEnd watching(shown);
    platform::FrontEnd& before = platform::frontEnd();
    platform::useFrontEnd(&watching);
    f().showWindow();  // maximised: the first resize comes at once
    platform::useFrontEnd(&before);

    ASSERT_EQ(watching.cues.size(), 2u);
    ASSERT_EQ(watching.box.size(), 1u);  // every wave file is missing
    for (const StartScreenSeen& seen : {watching.cues[0], watching.cues[1], watching.box[0]}) {
        EXPECT_TRUE(seen.laidOut);
        EXPECT_TRUE(seen.painted);
        EXPECT_TRUE(seen.countersShown);
        EXPECT_TRUE(seen.tableDrawn);
    }
}

TEST_F(Layout, DesignSizePlacesBoardAndPanels) {
    resizeToDesign();
    EXPECT_EQ(f().centreX, 320);
    EXPECT_EQ(f().centreY, 198);
    EXPECT_EQ(f().boardRect, (Rect{3, 3, 633, 393}));
    EXPECT_EQ(f().tableRect, (Rect{-1, -2, 637, 450}));
    EXPECT_EQ(f().AllPanel.left(), 3);
    EXPECT_EQ(f().AllPanel.top(), 396);
    EXPECT_EQ(f().OptionsPanel.left(), 23);
    EXPECT_EQ(f().OptionsPanel.top(), 273);
    EXPECT_TRUE(f().laidOut);
    EXPECT_TRUE(f().invalidated());

    // Maximised: the frame is pushed off the screen and the mode can change.
    EXPECT_EQ(f().left(), -3);
    EXPECT_EQ(f().top(), -3);
    EXPECT_TRUE(f().modeButton.enabled());
    EXPECT_EQ(f().displayMode, 0);
}

// The board is laid out through the same geometry whatever the window: the
// worked cell of the smallest game, moved to the design's board origin.
TEST_F(Layout, WindowUsesTheBoardGeometry) {
    useSize(3);
    const Point expected[13] = {{117, 154}, {49, 154}, {37, 178}, {129, 178}, {117, 154},
                                {129, 178}, {137, 170}, {129, 154}, {125, 146}, {117, 154},
                                {125, 146}, {57, 146}, {49, 154}};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(f().geo.pyramidCell[2][0][0][i], (Point{expected[i].x + 3, expected[i].y + 198}))
            << "point " << i;
    }
}

TEST_F(Layout, BoardFollowsTheOuterWidthAndClientHeight) {
    resize(1920, 1047);
    EXPECT_EQ(f().centreX, 960);
    EXPECT_EQ(f().centreY, (1047 - 51) / 2);
    EXPECT_EQ(f().boardRight() - f().boardLeft(), 630);
    EXPECT_EQ(f().boardBottom() - f().boardTop(), 390);
    EXPECT_EQ(f().tableRect.right - f().tableRect.left, 638);
    EXPECT_EQ(f().tableRect.bottom - f().tableRect.top, 452);
}

TEST_F(Layout, RestoredWindowReturnsToTheDesignSizeCentred) {
    resize(1024, 735);
    resize(kDesignOuterWidth, kDesignClientHeight, WindowState::Normal);
    EXPECT_EQ(f().width(), 640);
    EXPECT_EQ(f().height(), 480);
    EXPECT_EQ(f().left(), (1024 - 640) / 2);
    EXPECT_EQ(f().top(), (768 - 480) / 2);
    EXPECT_FALSE(f().modeButton.enabled());
    EXPECT_EQ(f().displayMode, 1);
    EXPECT_TRUE(f().borderIcons() & platform::biMaximize);
    EXPECT_EQ(f().restoreWidth, 640);
    EXPECT_EQ(f().restoreHeight, 480);
}

TEST_F(Layout, ModeButtonTogglesTheMaximiseBox) {
    resizeToDesign();
    const unsigned icons = f().borderIcons();
    EXPECT_FALSE(icons & platform::biMaximize);
    for (int click = 1; click <= 2; ++click) {
        f().OptionsPanel.show();
        f().modeButtonClick();
        EXPECT_FALSE(f().OptionsPanel.visible()) << "click " << click;
        EXPECT_EQ(bool(f().borderIcons() & platform::biMaximize), click == 1) << "click " << click;
        EXPECT_EQ(f().borderIcons() & ~unsigned(platform::biMaximize), icons) << "click " << click;
    }
    EXPECT_EQ(f().borderIcons(), icons);
    EXPECT_EQ(f().displayMode, 0);
}

TEST_F(Layout, ClosingWindowLaysNothingOut) {
    f().closing = 1;
    resizeToDesign();
    EXPECT_EQ(takeSounds().size(), 2u);  // the check still plays
    EXPECT_FALSE(f().laidOut);
    EXPECT_FALSE(f().invalidated());
    EXPECT_EQ(f().restoreLeft, (1024 - f().width()) / 2);
    EXPECT_EQ(platform::liveRegionCount(), regionsBefore);
}

TEST_F(Layout, ResizeShowsTheSolvedState) {
    resizeToDesign();
    EXPECT_STREQ(f().rewardLabel.caption(), " * SOLVED * ");
    EXPECT_FALSE(f().movesnumLabel.visible());
    EXPECT_STREQ(f().ZLabel.caption(), "");
}

// Where the labels go, by size: y relative to centreY of the message row.
class LabelPlaces : public ScreenFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LabelPlaces, FollowTheMessageBarAndTheFloor) {
    const int n = GetParam();
    useSize(n);
    TJForm& w = f();
    const int messageY[] = {-11, -12, -13};
    for (const TLabel* label : {&w.hintontopLabel, &w.rewardLabel, &w.welcomeLabel, &w.sweepLabel}) {
        EXPECT_EQ(label->top() - w.centreY, messageY[n - 3]) << label->name();
        EXPECT_EQ(label->left(), w.boardLeft() + 4) << label->name();
        EXPECT_EQ(label->width(), 621) << label->name();
    }
    // The message labels end exactly where the column areas begin.
    EXPECT_EQ(w.hintontopLabel.top() + w.hintontopLabel.height(), w.geo.columnRect[0].bottom);

    EXPECT_EQ(w.oopsLabel.top(), w.welcomeLabel.top());
    EXPECT_EQ(w.oopsLabel.left(), w.centreX - w.oopsLabel.width() / 2);
    EXPECT_EQ(w.wrongLabel.left(), w.centreX);
    EXPECT_EQ(w.wrongLabel.top(), w.welcomeLabel.top() + w.welcomeLabel.height() + 12);

    EXPECT_EQ(w.ZLabel.left(), w.geo.floorShape[0].x + 4);
    EXPECT_EQ(w.ZLabel.top(), w.geo.floorShape[0].y);
    const TLabel* keys[] = {&w.XLabel, &w.CLabel, &w.VLabel, &w.BLabel, &w.NLabel};
    for (int c = 1; c <= n; ++c) {
        EXPECT_EQ(keys[c - 1]->left(), w.geo.laneDivider[c - 1][2].x - 4) << keys[c - 1]->name();
        EXPECT_EQ(keys[c - 1]->top(), w.geo.laneDivider[c - 1][1].y) << keys[c - 1]->name();
    }

    EXPECT_EQ(w.freenumLabel.top(), w.boardTop() + 12);
    EXPECT_EQ(w.freenumLabel.left() + w.freenumLabel.width(), w.boardRight() - 20);
    EXPECT_EQ(w.movesnumLabel.top(), w.freenumLabel.top() + w.movesnumLabel.height() + 40);
    EXPECT_EQ(w.movesnumLabel.left() + w.movesnumLabel.width(), w.boardRight() - 60);
    EXPECT_EQ(w.togoLabel.top(), w.movesnumLabel.top());
    EXPECT_EQ(w.togoLabel.left() + w.togoLabel.width(), w.boardRight() - 15);
}

INSTANTIATE_TEST_SUITE_P(BySize, LabelPlaces, ::testing::Values(3, 4, 5),
                         [](const auto& info) { return "N" + std::to_string(info.param); });

}  // namespace
}  // namespace quorvel::test
