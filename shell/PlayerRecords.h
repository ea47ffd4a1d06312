#pragma once
// The player's records in files of their own beside the settings file (its
// name with another extension): the statistics per size (".stats"), kept up
// to date from play and saved at each game's end and at quit, and the game
// in progress at quit (".game"), kept to be taken up again. Both are read at
// start and saved as the settings file is saved; a file that does not read
// back whole and valid counts as none. Without a settings file nothing is
// read or written (the statistics still count for the session).
#include <string>

#include "core/KeptGame.h"
#include "core/PlayEvents.h"
#include "core/PlayHistory.h"
#include "core/Statistics.h"

namespace quorvel {

// The file beside `settingsPath` with `extension` (".stats") in place of
// its own: appended when it has none, or when that would name the settings
// file itself.
std::string fileBeside(const std::string& settingsPath, const char* extension);

class PlayerRecords final : public PlayObserver {
public:
    PlayerRecords(PlayModel& model, PlayHistory& history);
    ~PlayerRecords();
    PlayerRecords(const PlayerRecords&) = delete;
    PlayerRecords& operator=(const PlayerRecords&) = delete;

    // Reads both files beside `settingsPath`; empty: none is ever touched.
    void useFilesBeside(const std::string& settingsPath);

    const Statistics& statistics() const { return stats_; }
    void undoUsed() { stats_.undoUsed(); }

    // The game kept at the last quit, until it is taken up or a new deal or
    // a size change drops it.
    bool hasKeptGame() const { return kept_.present >= 0; }
    // Hands the kept game over (it is no longer kept); false when none.
    bool takeKeptGame(KeptGame& out);

    // At quit: the statistics, and the game on the board kept when it is
    // still being played (the file of a kept game not taken up stays).
    void saveAtQuit(bool gameInProgress);

    // ---- PlayObserver ----------------------------------------------------------
    void dealStarted(const DealIdentity& deal) override;
    void moveMade(const RunMove& move) override;
    void blockSentUp(int column, int size, int colour) override;
    void actionFinished(PlayActionKind kind) override;
    void gameWon(WinKind how, int moves) override;
    void gameAbandoned(AbandonReason why) override;

private:
    // Saved when the figures changed since they were last saved: a game has
    // ended (or a deal left over from the last run was left).
    void saveFiguresIfChanged();
    bool saveStatistics();
    void dropKeptGame();
    bool writeFile(const std::string& path, const std::string& text) const;

    PlayModel& model_;
    PlayHistory& history_;
    Statistics stats_;
    Statistics saved_;  // as last read or saved
    KeptGame kept_;
    std::string settingsPath_;
    std::string statsPath_;
    std::string gamePath_;
    bool gameFileThere_ = false;  // a kept game's file may be on disk
    bool attached_ = false;
};

}  // namespace quorvel
