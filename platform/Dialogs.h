#pragma once
// Message boxes. In recording mode (the headless driver) nothing is shown and
// every box is recorded instead.
namespace platform {

void showWarningBox(const char* caption, const char* text);

void setMessageRecorder(bool on);
int recordedMessageCount();
const char* recordedMessageCaption(int i);
const char* recordedMessageText(int i);
void clearRecordedMessages();

}  // namespace platform
