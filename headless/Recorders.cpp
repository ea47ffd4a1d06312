// The recorders: fixed tables, so recording never allocates.
#include "headless/Recorders.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/WaveFile.h"

namespace platform {

namespace {

// Keeps two independent records, one of sound cues and one of message boxes, each with its own
// switch, table and count. The recording functions don't look at the switches: the front end asks
// first. Switching a recorder on or off keeps its entries, and clearing only resets the count.
constexpr int kMaxPath = PATH_MAX;
constexpr int kMaxRecorded = 4096;
constexpr int kMaxName = 32;
constexpr int kMaxMessages = 32;

bool recordingCues = false;
char wavesDir[kMaxPath] = {};
bool haveWavesDir = false;
char recorded[kMaxRecorded][kMaxName];
int recordedCount = 0;

struct Message {
    char caption[128];
    char text[512];
};

bool recordingBoxes = false;
Message messages[kMaxMessages];
int messageCount = 0;

void copyText(char* to, std::size_t size, const char* from) {
    // strncpy adds no terminator when the source fills the space, so the last byte is set by hand:
    // a 32-byte name keeps at most 31 characters.
    std::strncpy(to, from ? from : "", size - 1);
    to[size - 1] = '\0';
}

}  // namespace

void setSoundRecorder(bool on, const char* dir) {
    recordingCues = on;
    haveWavesDir = dir != nullptr;
    copyText(wavesDir, sizeof wavesDir, dir);
}

bool recordingSounds() { return recordingCues; }
int recordedSoundCount() { return recordedCount; }
const char* recordedSound(int i) { return (i >= 0 && i < recordedCount) ? recorded[i] : ""; }
void clearRecordedSounds() { recordedCount = 0; }

bool recordSound(const char* waveName) {
    // A full table drops the cue, but the file check below still decides the result.
    if (recordedCount < kMaxRecorded) copyText(recorded[recordedCount++], kMaxName, waveName);
    if (!haveWavesDir) return false;
    char path[kMaxPath];
    const int n = std::snprintf(path, sizeof path, "%s/%s", wavesDir, waveName);
    // snprintf returns the length the whole path needed, so n >= kMaxPath means it was cut short,
    // and a shortened path must not be looked up.
    return n > 0 && n < kMaxPath && looksLikeWaveFile(path);
}

void setMessageRecorder(bool on) { recordingBoxes = on; }
bool recordingMessages() { return recordingBoxes; }
int recordedMessageCount() { return messageCount; }
const char* recordedMessageCaption(int i) { return (i >= 0 && i < messageCount) ? messages[i].caption : ""; }
const char* recordedMessageText(int i) { return (i >= 0 && i < messageCount) ? messages[i].text : ""; }
void clearRecordedMessages() { messageCount = 0; }

void recordMessage(const char* caption, const char* text) {
    // The first 32 messages are kept and later ones dropped until the record is cleared.
    if (messageCount >= kMaxMessages) return;
    copyText(messages[messageCount].caption, sizeof messages[0].caption, caption);
    copyText(messages[messageCount].text, sizeof messages[0].text, text);
    ++messageCount;
}

}  // namespace platform
