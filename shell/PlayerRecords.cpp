// The statistics and the kept game, each in its file beside the settings.
#include "shell/PlayerRecords.h"

#include <cstdio>

#include "platform/IniFile.h"
#include "shell/SettingsLocation.h"

namespace quorvel {

namespace {

// Compares the figures of sizes 3, 4 and 5, the sizes the game can be set to.
bool sameFigures(const Statistics& a, const Statistics& b) {
    for (int n = 3; n <= 5; ++n)
        if (!(a.of(n) == b.of(n))) return false;
    return true;
}

}  // namespace

std::string fileBeside(const std::string& settingsPath, const char* extension) {
    const std::size_t slash = settingsPath.find_last_of('/');
    const std::size_t dot = settingsPath.find_last_of('.');
    // A dot in a folder name, or one that starts the file name after a slash, begins no extension:
    // "/a.b/c" becomes "/a.b/c.stats".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string path = (hasExtension ? settingsPath.substr(0, dot) : settingsPath) + extension;
    // With ".stats", "x.stats" would map to itself and overwrite the settings, so it becomes
    // "x.stats.stats".
    return path == settingsPath ? settingsPath + extension : path;
}

PlayerRecords::PlayerRecords(PlayModel& model, PlayHistory& history) : model_(model), history_(history) {
    // Remembers whether the model accepted the observer, so that the destructor removes only what
    // was added.
    attached_ = model_.addObserver(*this);
}

PlayerRecords::~PlayerRecords() {
    if (attached_) model_.removeObserver(*this);
}

void PlayerRecords::useFilesBeside(const std::string& settingsPath) {
    settingsPath_ = settingsPath;
    // The paths stay empty, which makes saveStatistics give up and saveAtQuit return at once.
    if (settingsPath.empty()) return;
    statsPath_ = fileBeside(settingsPath, ".stats");
    gamePath_ = fileBeside(settingsPath, ".game");
    std::string text;
    // A garbled file leaves the defaults; the next save replaces it.
    if (platform::readFileText(statsPath_, text)) Statistics::fromText(text, stats_);
    // The baseline for saveFiguresIfChanged: without it, figures just read would count as changed.
    saved_ = stats_;
    // True even when the text turns out garbled, so dropKeptGame still deletes that file.
    gameFileThere_ = platform::readFileText(gamePath_, text);
    if (gameFileThere_ && !keptGameFromText(text, kept_)) kept_ = KeptGame{};
}

bool PlayerRecords::takeKeptGame(KeptGame& out) {
    if (!hasKeptGame()) return false;
    out = std::move(kept_);
    // A move need not reset the source, and hasKeptGame looks at its present index. The file stays
    // on disk until dropKeptGame or the next quit.
    kept_ = KeptGame{};
    return true;
}

bool PlayerRecords::writeFile(const std::string& path, const std::string& text) const {
    // The player's own folder is made at the first save, whichever file it is.
    if (settingsFilesFor(settingsPath_).playersFolder) makeFoldersAbove(path);
    return platform::saveFileText(path, text);
}

bool PlayerRecords::saveStatistics() {
    if (statsPath_.empty()) return false;
    if (!writeFile(statsPath_, stats_.toText())) return false;
    // Reached only after a successful write, so figures that failed to save still differ and are
    // tried again.
    saved_ = stats_;
    return true;
}

void PlayerRecords::saveFiguresIfChanged() {
    if (!sameFigures(stats_, saved_)) saveStatistics();
}

void PlayerRecords::dropKeptGame() {
    kept_ = KeptGame{};
    if (!gameFileThere_) return;
    std::remove(gamePath_.c_str());
    gameFileThere_ = false;
}

void PlayerRecords::saveAtQuit(bool gameInProgress) {
    if (settingsPath_.empty()) return;
    saveStatistics();
    if (gameInProgress) {
        // The history must be settled by now; saveSettingsAndQuit does that before it applies the
        // quit action.
        const std::string text = keptGameToText(history_.positions(), history_.present());
        gameFileThere_ = !text.empty() && writeFile(gamePath_, text);
    } else if (!hasKeptGame()) {
        // No game is in progress and none waits to be taken up, so a leftover file must not be
        // offered at the next start.
        dropKeptGame();
    }
}

void PlayerRecords::dealStarted(const DealIdentity& deal) {
    dropKeptGame();
    stats_.dealStarted(deal.size);
    saveFiguresIfChanged();
}

// Counted in memory only; the file is written when a game ends, a deal starts or the player quits.
void PlayerRecords::moveMade(const RunMove& /*move*/) { stats_.moveMade(); }

void PlayerRecords::blockSentUp(int /*column*/, int /*size*/, int /*colour*/) { stats_.blocksSentUp(); }

void PlayerRecords::actionFinished(PlayActionKind kind) {
    if (kind == PlayActionKind::kChangeSize) dropKeptGame();
}

void PlayerRecords::gameWon(WinKind how, int moves) {
    stats_.gameWon(how == WinKind::kBySweep, moves);
    saveFiguresIfChanged();
}

// The quit saves everything itself, once.
void PlayerRecords::gameAbandoned(AbandonReason why) {
    stats_.gameAbandoned(why);
    if (why != AbandonReason::kQuit) saveFiguresIfChanged();
}

}  // namespace quorvel
