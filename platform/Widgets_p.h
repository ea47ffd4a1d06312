#pragma once
// The Qt side of forms and controls (private to the window-system layer).
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "platform/Types.h"

class QCursor;
class QFont;
class QPainter;

namespace platform {

class TControl;
class TForm;

QColor toQColor(TColor c);
QFont toQFont(const TFont& f);
// An SVG resource rendered to fit `size` (its own size when that fits),
// greyed for a disabled look; null when the resource cannot be read.
QPixmap renderPicture(const char* resource, QSize size, qreal devicePixelRatio, bool greyed);

// The widget of a control: draws it from the control's fields and turns a
// press and release over it into a click.
class ControlWidget : public QWidget {
public:
    enum class Kind { Label, SpeedButton, Panel, BitBtn, Image, Bevel };
    ControlWidget(TControl* control, Kind kind, QWidget* parent);
    TControl* control() const { return control_; }
    void detach() { control_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void paintLabel(QPainter& p);
    void paintSpeedButton(QPainter& p);
    void paintPanel(QPainter& p);
    void paintBitBtn(QPainter& p);
    void paintImage(QPainter& p);
    void paintBevel(QPainter& p);
    void drawPictureAndCaption(QPainter& p, QRect area, const char* picture, bool pictureAtBottom,
                               bool greyed);
    TControl* control_;
    Kind kind_;
    bool pressed_ = false;
    bool hovered_ = false;
};

// The widget of a form: shows the form's canvas and reports the window
// system's events to the form.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form);
    TForm* form() const { return form_; }
    void detach() { form_ = nullptr; }
    void reportGeometry();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    TForm* form_;
};

// The form sees every key first, whichever of its widgets has the focus.
void installKeyPreview();
int keyCodeOf(int qtKey);
const QCursor* registeredCursor(int id);

}  // namespace platform
