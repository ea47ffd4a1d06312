#pragma once
// Forms for the platform tests: one that notes what the window system told
// it, and the stacking of the game's message row. No Qt.
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

namespace quorvel::test {

using namespace platform;

// A form that notes what the window system told it.
class ProbeForm : public TForm {
public:
    ProbeForm() : TForm("ProbeForm") {}
    void FormPaint() override { ++paints; }
    void FormResize() override {
        ++resizes;
        if (keepNormalSize && windowState() == WindowState::Normal) setBounds(left(), top(), 640, 480);
    }
    void FormMouseDown(int button, int x, int y) override { presses.push_back({button, x, y}); }
    void FormKeyDown(int key) override { keys.push_back(key); }
    void FormActivate() override { ++activations; }
    void FormDestroy() override { ++destroys; }

    struct Press {
        int button, x, y;
    };
    int paints = 0, resizes = 0, activations = 0, destroys = 0;
    bool keepNormalSize = false;
    std::vector<Press> presses;
    std::vector<int> keys;
};

// The stacking of the game's message row: labels of the same place, a later
// one on top, over a panel with buttons.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        form.setClientSize(400, 300);
        form.showWindow();
        bottom.setBounds(10, 10, 180, 25);
        top.setBounds(10, 10, 180, 25);
        panel.setBounds(0, 200, 300, 60);
        button.setBounds(20, 10, 40, 40);
        cancel.setBounds(100, 10, 30, 30);
        cancel.setCancel(true);
        bottom.OnClick = [this] { clicks.push_back("bottom"); };
        top.OnClick = [this] { clicks.push_back("top"); };
        button.OnClick = [this] { clicks.push_back("button"); };
        cancel.OnClick = [this] { clicks.push_back("cancel"); };
    }
    ProbeForm form;
    TLabel bottom{&form, "bottom"};
    TLabel top{&form, "top"};
    TPanel panel{&form, "panel"};
    TSpeedButton button{&panel, "button"};
    TBitBtn cancel{&panel, "cancel"};
    std::vector<std::string> clicks;
};

}  // namespace quorvel::test
