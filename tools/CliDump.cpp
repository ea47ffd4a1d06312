// The driver's dump: the game's state as one line of JSON.
#include "tools/CliDump.h"

#include <cstdio>

#include "core/DealCode.h"
#include "game/QuorvelUnit.h"
#include "headless/Recorders.h"
#include "platform/Zoom.h"
#include "shell/About.h"

namespace quorvel {

// Wraps the text in quotes and escapes what JSON forbids inside them. The text must be non-null
// and end in a zero byte; an empty one gives "". Bytes of 0x80 and up pass through unchanged, so
// UTF-8 text stays as it is.
void appendJsonString(std::string& out, const char* text) {
    out += '"';
    for (const char* p = text; *p; ++p) {
        // Without the cast a byte above 0x7F could be negative where char is signed, and would
        // pass the test for control characters below.
        const unsigned char ch = static_cast<unsigned char>(*p);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    out += '"';
}

namespace {

// Appends keys and values with the commas in the right places.
class Json {
public:
    // Keeps a reference to the caller's string, which must outlive the writer. A new writer takes
    // its first item to need no comma, whatever the string already holds.
    explicit Json(std::string& out) : out_(out) {}
    // Must be followed by exactly one value: the pending flag makes that value skip its comma. For
    // example key("a").open('[').num(1).num(2).close(']').key("b") gives "a": [1, 2], "b": and
    // then waits for b's value.
    Json& key(const char* name) {
        comma();
        appendJsonString(out_, name);
        out_ += ": ";
        pendingValue_ = true;
        return *this;
    }
    Json& num(long long v) {
        comma();
        out_ += std::to_string(v);
        return *this;
    }
    // A number that may have a fraction, as its shortest exact text.
    Json& real(double v) {
        comma();
        out_ += platform::zoomNumberText(v);
        return *this;
    }
    Json& flag(bool v) {
        comma();
        out_ += v ? "true" : "false";
        return *this;
    }
    Json& null() {
        comma();
        out_ += "null";
        return *this;
    }
    Json& str(const char* s) {
        comma();
        appendJsonString(out_, s);
        return *this;
    }
    // The flag is set after the bracket so that the first item inside gets no comma.
    Json& open(char bracket) {
        comma();
        out_ += bracket;
        first_ = true;
        return *this;
    }
    // One flag serves every depth without a stack: once a bracket closes, the level around it
    // holds at least that item, so what comes next there needs a comma. An empty list closes as
    // [].
    Json& close(char bracket) {
        out_ += bracket;
        first_ = false;
        return *this;
    }
    // Works for any element type that converts to long long; a count of zero gives [].
    template <class T>
    Json& nums(const T* values, int count) {
        open('[');
        for (int i = 0; i < count; ++i) num(values[i]);
        return close(']');
    }
    // Written as edges: left, top, right, bottom. The "rect" of a control has another form, see
    // dumpControl.
    Json& rect(const Rect& r) {
        const std::int32_t v[4] = {r.left, r.top, r.right, r.bottom};
        return nums(v, 4);
    }

private:
    // Runs before every key, value and opening bracket. A value right after its key takes no
    // comma, but still marks the level as begun.
    void comma() {
        if (pendingValue_) {
            pendingValue_ = false;
            first_ = false;
            return;
        }
        if (!first_) out_ += ", ";
        first_ = false;
    }
    std::string& out_;
    bool first_ = true;
    bool pendingValue_ = false;
};

void dumpControl(Json& j, const char* name, const platform::TControl& c) {
    j.key(name).open('{');
    // The caption key is left out altogether for a control without one, so a reader must allow for
    // its absence.
    if (c.hasCaption()) j.key("caption").str(c.caption());
    j.key("visible").flag(c.visible());
    j.key("enabled").flag(c.enabled());
    // Position and size here, not the four edges that Json::rect writes.
    const std::int32_t r[4] = {c.left(), c.top(), c.width(), c.height()};
    j.key("rect").nums(r, 4);
    j.close('}');
}

// All controls go into one JSON object, so the prefix keeps the names of a second form apart from
// those of the first.
void dumpControls(Json& j, const platform::TForm& form, const char* prefix) {
    for (int i = 0; i < form.controlCount(); ++i) {
        const platform::TControl* c = form.controlAt(i);
        const std::string name = std::string(prefix) + c->name();
        dumpControl(j, name.c_str(), *c);
    }
}

// Timer1's count of ticks is the play model's animation step.
void dumpTimer(Json& j, const TTimer& t, int tag) {
    j.key(t.name()).open('{');
    j.key("enabled").flag(t.enabled());
    j.key("tag").num(tag);
    j.close('}');
}

// Null before the first deal.
void dumpDealCode(Json& j, const DealIdentity& deal) {
    // Size 0 marks a deal not yet made, and dealCode is not asked about it. An empty code from
    // dealCode would come out as null too.
    const std::string code = deal.size == 0 ? std::string() : dealCode(deal);
    j.key("dealCode");
    if (code.empty())
        j.null();
    else
        j.str(code.c_str());
}

void dumpStatistics(Json& j, const Statistics& stats) {
    j.key("stats").open('{');
    for (int n = 3; n <= 5; ++n) {
        // The size as a one-character string, 3 giving "3"; this holds for single-digit sizes
        // only.
        const char name[2] = {char('0' + n), 0};
        const SizeStatistics& s = stats.of(n);
        j.key(name).open('{');
        j.key("played").num(s.played);
        j.key("won").num(s.won);
        j.key("sweepWins").num(s.sweepWins);
        j.key("streak").num(s.streak);
        j.key("bestStreak").num(s.bestStreak);
        // The key is written before the choice, since either branch supplies its one value. A
        // negative count means there is no best yet and becomes null.
        j.key("fewestMoves");
        if (s.fewestMoves < 0)
            j.null();
        else
            j.num(s.fewestMoves);
        j.key("undos").num(s.undos);
        j.close('}');
    }
    j.close('}');
}

}  // namespace

// Writes bare keys and values: the braces around the whole dump are the caller's. It comes first,
// as dumpWindow and dumpRecordings each begin with a comma.
void dumpCore(std::string& out, const Board& b, const DealEngine& d, const DealSearch& s) {
    Json j(out);
    j.key("gameSize").num(b.gameSize);
    j.key("columnCount").num(b.columnCount);
    j.key("cells").open('[');
    for (int c = 0; c < b.columnCount; ++c) {
        j.open('[');
        // columnTop is the index of the top row, so an empty column at -1 gives []. The second
        // test keeps the reading inside the column's kMaxRows cells.
        for (int r = 0; r <= b.columnTop[c] && r < kMaxRows; ++r) {
            const Cell& cell = b.cells[c][r];
            // A cell reads as [size, colour, nextUp], for example [2, 1, true].
            j.open('[').num(cell.size).num(cell.colour).flag(cell.nextUp != 0).close(']');
        }
        j.close(']');
    }
    j.close(']');
    j.key("columnTop").nums(b.columnTop, b.columnCount);
    j.key("liftExtra").nums(b.liftExtra, b.columnCount);
    j.key("selectedColumn").num(b.selectedColumn);
    j.key("movesMade").num(b.movesMade);
    j.key("topSum").num(b.topSum);
    j.key("blockWhere").open('[');
    // The place in the lists names the block, size outside and colour inside; the pair found there
    // is its column and row.
    for (int size = 0; size < b.gameSize; ++size) {
        j.open('[');
        for (int colour = 0; colour < b.gameSize; ++colour) {
            const CellPos& where = b.blockWhere[size][colour];
            j.open('[').num(where.column).num(where.row).close(']');
        }
        j.close(']');
    }
    j.close(']');
    // The working values of the current size only; "records" below holds the saved pairs of all
    // three sizes.
    std::int32_t state[kRecordLength];
    d.workingState(b.gameSize, state);
    j.key("state").nums(state, kRecordLength);
    j.key("records").open('{');
    for (int n = 3; n <= 5; ++n) {
        const char name[2] = {char('0' + n), 0};
        j.key(name).open('{');
        j.key("curr").nums(d.sequence(n).savedCurr, kRecordLength);
        j.key("prev").nums(d.sequence(n).savedPrev, kRecordLength);
        j.close('}');
    }
    j.close('}');
    j.key("track3").num(d.track3);
    j.key("replayPending").flag(d.replayPending != 0);
    j.key("search").open('{');
    j.key("result").num(s.searchResult);
    j.key("path").open('[');
    // Bounds the steps read from searchPath to 0 to 10, while "length" below keeps the raw value:
    // a length of -1 gives an empty path and "length": -1.
    const int length = s.searchPathLength < 0 ? 0 : (s.searchPathLength > 10 ? 10 : s.searchPathLength);
    for (int i = 0; i < length; ++i) j.open('[').num(s.searchPath[i].from).num(s.searchPath[i].to).close(']');
    j.close(']');
    j.key("length").num(s.searchPathLength);
    j.close('}');
}

void dumpWindow(std::string& out, TJForm& f) {
    // This writer cannot know that keys stand before it, so the comma joining the two parts is
    // written by hand.
    out += ", ";
    Json j(out);
    j.key("sweeping").flag(f.sweeping != 0);
    j.key("closing").flag(f.closing != 0);
    j.key("displayMode").num(f.displayMode);
    j.key("options").open('{');
    j.key("soundOn").flag(f.soundOn != 0);
    j.key("hintsOn").flag(f.hintsOn != 0);
    j.key("spotsOn").flag(f.spotsOn != 0);
    j.key("autoOn").flag(f.autoOn != 0);
    j.key("shape").num(f.shape);
    j.close('}');
    j.key("queue").open('{');
    j.key("length").num(f.autoQueueLength);
    j.key("stepLimit").num(f.autoStepLimit);
    j.close('}');
    j.key("timers").open('{');
    dumpTimer(j, f.Timer1, f.play.animationStep);
    dumpTimer(j, f.Timer2, f.Timer2.Tag);
    j.close('}');
    j.key("controls").open('{');
    dumpControls(j, f, "");
    // The About box may not exist; then neither its own entry nor those of its controls appear.
    if (AboutBox) {
        platform::TForm& box = *AboutBox;
        dumpControl(j, "AboutBox", box);
        dumpControls(j, box, "AboutBox.");
    }
    j.close('}');
    // The layout key is present only once the window has been laid out; its absence tells a reader
    // that there are no rectangles yet.
    if (f.laidOut) {
        j.key("layout").open('{');
        j.key("centreX").num(f.centreX);
        j.key("centreY").num(f.centreY);
        j.key("boardRect").rect(f.boardRect);
        j.key("tableRect").rect(f.tableRect);
        j.key("messageRect").rect(f.geo.messageRect);
        j.key("baseRect").rect(f.geo.baseRect);
        j.key("columnRect").open('[');
        for (int c = 0; c < f.board.columnCount; ++c) j.rect(f.geo.columnRect[c]);
        j.close(']');
        j.close('}');
    }
    j.key("cursor").str(static_cast<platform::TForm&>(f).cursorId() != 0 ? "game" : "default");
    j.key("zoom").real(f.zoom());
    j.key("history").open('{');
    j.key("undo").num(f.history.undoCount());
    j.key("redo").num(f.history.redoCount());
    j.close('}');
    dumpDealCode(j, f.play.deal());
    dumpStatistics(j, f.records.statistics());
}

// Sounds are cleared once listed, but messages are not: the caller must pass a higher firstMessage
// next time to get only the new ones.
void dumpRecordings(std::string& out, int firstMessage) {
    out += ", ";
    Json j(out);
    j.key("sounds").open('[');
    for (int i = 0; i < platform::recordedSoundCount(); ++i) j.str(platform::recordedSound(i));
    j.close(']');
    platform::clearRecordedSounds();
    // appendMessages supplies this key's value through a writer of its own. This one still waits
    // for a value, so a further key written with it would lack its comma.
    j.key("messages");
    appendMessages(out, firstMessage);
}

void appendMessages(std::string& out, int firstMessage) {
    Json j(out);
    j.open('[');
    // A firstMessage at or beyond the recorded count gives an empty list.
    for (int i = firstMessage; i < platform::recordedMessageCount(); ++i) {
        j.open('{');
        j.key("caption").str(platform::recordedMessageCaption(i));
        j.key("text").str(platform::recordedMessageText(i));
        j.close('}');
    }
    j.close(']');
}

}  // namespace quorvel
