#pragma once
// The headless front end's recorders. Recording sounds: nothing is heard;
// every play-sound call is recorded, and succeeds when `wavesDir` holds a
// readable wave file of that name (always fails when wavesDir is null).
// Recording message boxes: nothing is shown, every box is recorded.
namespace platform {

void setSoundRecorder(bool on, const char* wavesDir);
bool recordingSounds();
int recordedSoundCount();
const char* recordedSound(int i);
void clearRecordedSounds();
// Records the call; whether it would have played.
bool recordSound(const char* waveName);

void setMessageRecorder(bool on);
bool recordingMessages();
int recordedMessageCount();
const char* recordedMessageCaption(int i);
const char* recordedMessageText(int i);
void clearRecordedMessages();
void recordMessage(const char* caption, const char* text);

}  // namespace platform
