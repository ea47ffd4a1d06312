#pragma once
// The how-to-play box: a borderless window with two pages on top of each
// other (how to play, and the key legend) that can also start a new game.
// Created hidden at start-up and kept for the whole run.
#include "platform/Controls.h"
#include "platform/Form.h"

namespace quorvel {

using platform::TImage;
using platform::TLabel;
using platform::TPanel;
using platform::TSpeedButton;

class TAboutBox : public platform::TForm {
public:
    TAboutBox();
    ~TAboutBox() override;

    // ---- Controls, in design order -----------------------------------------
    TPanel howtoPanel{this, "howtoPanel"};
    TLabel Label7{&howtoPanel, "Label7"};
    TLabel Label8{&howtoPanel, "Label8"};
    TLabel Label9{&howtoPanel, "Label9"};
    TLabel Label1{&howtoPanel, "Label1"};
    TLabel Label2{&howtoPanel, "Label2"};
    TLabel Label3{&howtoPanel, "Label3"};
    TSpeedButton GoButton{&howtoPanel, "GoButton"};
    TPanel Panel5{&howtoPanel, "Panel5"};
    TLabel OKLabel{&Panel5, "OKLabel"};
    TPanel Panel6{&howtoPanel, "Panel6"};
    TImage Image2{&Panel6, "Image2"};
    TLabel Label5{&Panel6, "Label5"};
    TLabel Label18{&Panel6, "Label18"};
    TPanel Panel7{&howtoPanel, "Panel7"};
    TLabel KeysLabel{&Panel7, "KeysLabel"};
    TPanel LegendPanel{this, "LegendPanel"};
    TPanel Panel2{&LegendPanel, "Panel2"};
    TLabel Label16{&Panel2, "Label16"};
    TLabel Label11{&Panel2, "Label11"};
    TLabel Label17{&Panel2, "Label17"};
    TLabel Label13{&Panel2, "Label13"};
    TLabel Label12{&Panel2, "Label12"};
    TLabel Label15{&Panel2, "Label15"};
    TPanel Panel3{&LegendPanel, "Panel3"};
    TLabel Label19{&Panel3, "Label19"};

    // ---- Events ---------------------------------------------------------------
    void FormActivate() override;
    void FormPaint() override;
    void OKLabelClick();
    void KeysLabelClick();
    void GoButtonClick();

private:
    void buildDesign();
};

}  // namespace quorvel
