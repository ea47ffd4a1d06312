// The desktop's player's bar: Qt tool buttons and labels in a strip that the
// front end keeps below the form's client area.
#include "desktop/PlayersBar.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "platform/PlayersBar.h"

namespace platform {

namespace {

// Builds a strip of buttons and labels as a child of the form's window and keeps it along the
// bottom edge. showBarBelow makes the strip on first use, hands it each new state and removes it
// when the handler is null; clicks go back through that handler. The strip is shown below the
// client area, hidden, or hidden but peeking over the client's last rows, and showAsChosen turns a
// change between these into visibility, position and a report of the height. An event filter on
// the window starts the peek and follows resizes.
constexpr const char* kBarName = "playersBar";
// A pointer this close to the window's bottom edge (window pixels), resting
// there this long (ms), brings a hidden bar up to peek; one that has left
// the peeking bar this long takes it away again.
constexpr int kPeekEdge = 4;
constexpr int kPeekRestMs = 400;
constexpr int kPeekLeaveMs = 600;
constexpr int kLightDiameter = 10;

const char* const kPlayCodePrompt = "The code of a deal (as the bar shows it, in any case):";

// Thinking and Off fall out of the switch to the same grey; showContent tells them apart by hiding
// the light when it is Off and there is no warning.
QColor lightColour(SolverLight light) {
    switch (light) {
        case SolverLight::Winnable: return QColor(46, 157, 58);
        case SolverLight::Lost: return QColor(200, 50, 44);
        case SolverLight::Thinking:
        case SolverLight::Off: break;
    }
    return QColor(150, 150, 150);
}

QPixmap lightPicture(SolverLight light, qreal ratio) {
    // The pixmap is sized in device pixels and then given the ratio, so the painter still works in
    // logical units: at ratio 2 it holds 20 by 20 pixels but is drawn and laid out as 10 by 10.
    QPixmap picture(QSize(kLightDiameter, kLightDiameter) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(lightColour(light).darker(140));
    p.setBrush(lightColour(light));
    // The outline's pen is one unit wide and centred on the edge, so an ellipse from 0.5 to 9.5
    // inks 0 to 10 and is not cut at the border.
    p.drawEllipse(QRectF(0.5, 0.5, kLightDiameter - 1, kLightDiameter - 1));
    return picture;
}

// The solver's light in words, cut with an ellipsis where the window is too
// narrow for all of it (the whole of it is in the tool tip).
class LightText : public QLabel {
public:
    explicit LightText(QWidget* parent) : QLabel(parent) {}
    // A minimum width of 0 lets the layout make the label narrower than its text; paintEvent then
    // cuts the text to fit.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// A negative figure means there is none to show and becomes a dash; 0 is a real count and prints
// as 0.
QString figure(int value) { return value < 0 ? QStringLiteral("\u2013") : QString::number(value); }

// The statistics per size, in a small box of their own.
void showStatisticsBox(QWidget* parent, const PlayersBarStatistics& statistics) {
    // The box lives on the stack and owns the table, buttons and layout, so they go when exec
    // returns and the function ends.
    QDialog box(parent);
    box.setWindowTitle(QStringLiteral("Statistics"));
    const QStringList columns{"Played", "Won", "Won by a sweep", "Streak", "Best streak", "Fewest moves",
                              "Undos"};
    auto* table = new QTableWidget(int(statistics.rows.size()), int(columns.size()), &box);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setAccessibleName(QStringLiteral("Statistics per size"));
    for (int r = 0; r < int(statistics.rows.size()); ++r) {
        const PlayersBarStatisticsRow& row = statistics.rows[std::size_t(r)];
        table->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("Size %1").arg(row.size)));
        // The order must match the column titles above, since a value is placed by its index
        // alone; a new column needs a title, a value here and a larger array.
        const std::array<int, 7> values{row.played,     row.won,         row.sweepWins, row.streak,
                                        row.bestStreak, row.fewestMoves, row.undos};
        for (int c = 0; c < int(values.size()); ++c) {
            auto* item = new QTableWidgetItem(figure(values[std::size_t(c)]));
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(r, c, item);
        }
    }
    // Done after the cells are filled, because the widths come from their contents and the fixed
    // size below adds those widths up.
    table->resizeColumnsToContents();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The whole table, without scrolling: it is small.
    const int frame = 2 * table->frameWidth();
    table->setFixedSize(table->verticalHeader()->sizeHint().width() + table->horizontalHeader()->length() + frame,
                        table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + frame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &box);
    // The Close button has the reject role, so its click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(table);
    layout->addWidget(buttons);
    box.exec();
}

class PlayersBar : public QWidget {
public:
    explicit PlayersBar(QWidget& window) : QWidget(&window), window_(window) {
        setObjectName(QString::fromLatin1(kBarName));
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Player's bar"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(0);  // the tool buttons' own margins keep them apart
        // The actions read handler_ when clicked, not now: it is still null while the bar is being
        // built, and showState may replace it later.
        undo_ = addButton(row, "undo", "Undo", "Undo the last move (U or Backspace)", [this] { handler_->undo(); });
        redo_ = addButton(row, "redo", "Redo", "Make the undone move again (R)", [this] { handler_->redo(); });
        addSeparator(row);
        code_ = addButton(row, "dealCode", "", "", [this] { copyCode(); });
        playCode_ = addButton(row, "playCode", "Play a code...", "Deal the board of a deal's code",
                              [this] { askForCode(); });
        addSeparator(row);
        light_ = new QLabel(this);
        light_->setObjectName(QStringLiteral("lightPicture"));
        row->addWidget(light_);
        lightText_ = new LightText(this);
        lightText_->setObjectName(QStringLiteral("light"));
        // The text's own width is ignored and the stretch of 1 gives the label what the buttons
        // leave over, so a long warning cannot force the window wider.
        lightText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addSpacing(4);
        row->addWidget(lightText_, 1);
        showMove_ = addButton(row, "showMove", "Show a move", "Show the first move of a shortest way to a win (I)",
                              [this] { handler_->showMove(); });
        continue_ = addButton(row, "continue", "Continue", "Bring back the game you left at the last quit",
                              [this] { handler_->continueGame(); });
        statistics_ = addButton(row, "statistics", "Statistics", "Games played and won, per size",
                                [this] { showStatisticsBox(&window_, handler_->statistics()); });
        hide_ = addButton(row, "hideBar", "Hide", "Hide this bar (rest the pointer on the window's bottom edge to "
                                                  "bring it back)",
                          [this] { chooseHidden(true); });
        // A closing cross, as a panel that can be put away has.
        hide_->setIcon(style()->standardIcon(QStyle::SP_DockWidgetCloseButton, nullptr, hide_));
        hide_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        keep_ = addButton(row, "keepBar", "Keep the bar", "Show this bar for good", [this] { chooseHidden(false); });
        // Measured once all the buttons are in the row, then fixed, so later changes of text or
        // visible buttons do not alter the room the bar takes.
        height_ = sizeHint().height();
        setFixedHeight(height_);

        peekTimer_.setSingleShot(true);
        peekTimer_.setInterval(kPeekRestMs);
        connect(&peekTimer_, &QTimer::timeout, this, [this] { setPeeking(true); });
        leaveTimer_.setSingleShot(true);
        leaveTimer_.setInterval(kPeekLeaveMs);
        connect(&leaveTimer_, &QTimer::timeout, this, [this] {
            // Looked at again when the time is up: a pointer that is over the bar by then keeps
            // it.
            if (!underMouse()) setPeeking(false);
        });
        window_.installEventFilter(this);
    }

    void showState(PlayersBarHandler* handler, const PlayersBarState& state) {
        handler_ = handler;
        state_ = state;
        // A shown bar has no peek to keep. A hidden state leaves a running peek alone, so a move
        // made while the bar peeks updates it without taking it away.
        if (!state.hidden) peeking_ = false;
        // Hidden and not peeking, none of it shows, and every GO brings a new
        // code and light: what it is to show is written once it shows.
        contentStale_ = state.hidden && !peeking_;
        if (!contentStale_) showContent();
        showAsChosen();
    }

    // Below the client area, or peeking over its bottom.
    int heightBelow() const { return state_.hidden ? 0 : height_; }

private:
    // Writes state_ into the widgets. A warning takes over the label and turns the light red, even
    // when the light is Off, and the light's own words move to the tool tip in brackets.
    void showContent() {
        const PlayersBarState& state = state_;
        undo_->setEnabled(state.canUndo);
        redo_->setEnabled(state.canRedo);
        const QString code = QString::fromStdString(state.dealCode);
        code_->setText(code);
        code_->setToolTip(QStringLiteral("The deal's code: click to copy it"));
        code_->setAccessibleName(QStringLiteral("Deal code %1, copy").arg(code));
        code_->setVisible(!code.isEmpty());
        const bool warning = !state.warning.empty();
        const QString light = QString::fromStdString(playersBarLightText(state));
        lightText_->setText(warning ? QString::fromStdString(state.warning) : light);
        lightText_->setToolTip(warning ? QString::fromStdString(state.warning) + " (" + light + ")" : light);
        lightText_->setAccessibleName(lightText_->text());
        // The colour is set on both paths, so the red of an earlier warning does not stay once the
        // warning is gone.
        QPalette palette = lightText_->palette();
        palette.setColor(QPalette::WindowText, warning ? lightColour(SolverLight::Lost) : this->palette().color(QPalette::WindowText));
        lightText_->setPalette(palette);
        const bool lit = state.light != SolverLight::Off || warning;
        light_->setPixmap(lightPicture(warning ? SolverLight::Lost : state.light, devicePixelRatioF()));
        light_->setVisible(lit);
        showMove_->setEnabled(state.canShowMove);
        continue_->setVisible(state.canContinue);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != &window_) return false;
        switch (event->type()) {
            // The bar is in no layout of the window, so it has to be moved and widened by hand.
            case QEvent::Resize: place(); break;
            case QEvent::MouseMove:
                if (state_.hidden && !peeking_) {
                    const int y = int(static_cast<QMouseEvent*>(event)->position().y());
                    // In a window 600 pixels high, y from 596 on counts as the edge.
                    if (y >= window_.height() - kPeekEdge) {
                        // A running timer is left alone: small moves along the edge do not start
                        // the 400 ms afresh, while a move off the edge stops it.
                        if (!peekTimer_.isActive()) peekTimer_.start();
                    } else {
                        peekTimer_.stop();
                    }
                }
                break;
            case QEvent::Leave: peekTimer_.stop(); break;
            default: break;
        }
        // The filter watches without consuming, so the window still handles its own resizes and
        // pointer moves.
        return false;
    }
    void enterEvent(QEnterEvent*) override { leaveTimer_.stop(); }
    void leaveEvent(QEvent*) override {
        // A bar shown for good stays when the pointer leaves; a peeking one gets 600 ms, which
        // enterEvent cancels if the pointer comes back.
        if (peeking_) leaveTimer_.start();
    }
    // The strip's edge against the client area, as a native tool bar has.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
    }

private:
    template <class Action>
    QToolButton* addButton(QHBoxLayout* row, const char* name, const char* text, const char* tip, Action action) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAccessibleName(QString::fromUtf8(text));
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, so the keys keep going to the same
        // widget as before.
        b->setFocusPolicy(Qt::NoFocus);
        // A handler may take the bar away while its button's click runs: the
        // bar goes only after the click (deleteLater).
        connect(b, &QToolButton::clicked, this, [this, action] {
            if (handler_) action();
        });
        row->addWidget(b);
        return b;
    }
    void addSeparator(QHBoxLayout* row) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->addWidget(line);
    }

    void copyCode() {
        const QString code = code_->text();
        QGuiApplication::clipboard()->setText(code);
        QToolTip::showText(code_->mapToGlobal(QPoint(0, code_->height())), QStringLiteral("Copied %1").arg(code),
                           code_);
    }

    // Asked again with the reason until a code is played or the player
    // cancels; what was typed stays in the field.
    void askForCode() {
        QString typed;
        QString prompt = QString::fromLatin1(kPlayCodePrompt);
        for (;;) {
            bool ok = false;
            typed = QInputDialog::getText(&window_, QStringLiteral("Play a code"), prompt, QLineEdit::Normal, typed,
                                          &ok)
                        .trimmed();
            // The dialog runs an event loop of its own, so the handler is tested again after it,
            // not just at the click. An empty entry counts as a cancel.
            if (!ok || typed.isEmpty() || handler_ == nullptr) return;
            const std::string refused = handler_->playCode(typed.toStdString());
            // An empty answer means the code was played; any other text is the reason for
            // refusing, shown above the prompt in the next round.
            if (refused.empty()) return;
            prompt = QString::fromStdString(refused) + "\n\n" + QString::fromLatin1(kPlayCodePrompt);
        }
    }

    // The bar changes itself first and tells the handler last, so if the handler answers with
    // showState and the same choice, the height is already reported and heightChanged does not run
    // twice.
    void chooseHidden(bool hidden) {
        state_.hidden = hidden;
        peeking_ = false;
        showAsChosen();
        handler_->setBarHidden(hidden);
    }

    void setPeeking(bool peeking) {
        // Peeking has a meaning for a hidden bar alone, so a timer that fires after the player
        // chose to keep the bar does nothing.
        if (peeking == peeking_ || !state_.hidden) return;
        peeking_ = peeking;
        showAsChosen();
    }

    void showAsChosen() {
        const bool shown = !state_.hidden || peeking_;
        // Content put off while the bar was out of sight is written here, before it becomes
        // visible, so a peek opens with the latest state.
        if (shown && contentStale_) {
            contentStale_ = false;
            showContent();
        }
        hide_->setVisible(!state_.hidden);
        keep_->setVisible(state_.hidden);
        setVisible(shown);
        place();
        if (shown) raise();
        const int below = heightBelow();
        // shownBelow_ starts at 0, so a first showing at height 30 reports 0 to 30, while a bar
        // that starts hidden, or merely peeks, reports nothing.
        if (below != shownBelow_) {
            // Stored before the callback runs, so a call that comes back here from inside it finds
            // no difference and does not report again.
            shownBelow_ = below;
            if (heightChanged) heightChanged();
        }
    }

    // At the window's bottom: below the client area, or over its last rows
    // while it peeks (the window is then the client area alone).
    void place() { setGeometry(0, window_.height() - height_, window_.width(), height_); }

public:
    // Must be set before the first showState, or the bar's first height goes unreported.
    std::function<void()> heightChanged;

private:
    QWidget& window_;
    PlayersBarHandler* handler_ = nullptr;
    PlayersBarState state_;
    bool peeking_ = false;
    bool contentStale_ = false;  // the state's content is not written yet
    int height_ = 0;
    int shownBelow_ = 0;
    QTimer peekTimer_, leaveTimer_;
    QToolButton *undo_, *redo_, *code_, *playCode_, *showMove_, *continue_, *statistics_, *hide_, *keep_;
    QLabel *light_, *lightText_;
};

// The object name is what marks the bar, so no other direct child of the window may carry it. A
// null window gives null.
PlayersBar* barOf(const QWidget* window) {
    return window ? window->findChild<PlayersBar*>(QString::fromLatin1(kBarName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

}  // namespace

// The callback is stored when the bar is made; later calls for an existing bar keep that first
// one. Removal uses the callback passed in with it.
void showBarBelow(QWidget& window, PlayersBarHandler* handler, const PlayersBarState& state,
                  const std::function<void()>& heightChanged) {
    PlayersBar* bar = barOf(&window);
    if (handler == nullptr) {
        if (bar == nullptr) return;
        // Read before the bar goes: a hidden or peeking bar took no room, so its removal needs no
        // report.
        const bool took = bar->heightBelow() > 0;
        bar->hide();
        // Cleared before heightChanged runs, so playersBarHeight already answers 0 inside the
        // callback, and a new bar can be made before the old one is deleted.
        bar->setObjectName(QString());  // no longer found, though it goes only later
        bar->deleteLater();
        if (took && heightChanged) heightChanged();
        return;
    }
    if (bar == nullptr) {
        bar = new PlayersBar(window);
        bar->heightChanged = heightChanged;
    }
    bar->showState(handler, state);
}

int playersBarHeight(const QWidget* window) {
    const PlayersBar* bar = barOf(window);
    return bar ? bar->heightBelow() : 0;
}

// True for a hidden bar too, where playersBarHeight gives 0.
bool hasBarBelow(const QWidget* window) { return barOf(window) != nullptr; }

}  // namespace platform
