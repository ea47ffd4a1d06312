// Message boxes, or their record for the headless driver.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <cstring>

#include "platform/Form.h"

namespace platform {

namespace {

constexpr int kMaxMessages = 32;

struct Message {
    char caption[128];
    char text[512];
};

bool recording = false;
Message messages[kMaxMessages];
int messageCount = 0;

void copyText(char* to, std::size_t size, const char* from) {
    std::strncpy(to, from ? from : "", size - 1);
    to[size - 1] = '\0';
}

}  // namespace

void showWarningBox(const char* caption, const char* text) {
    if (recording) {
        if (messageCount < kMaxMessages) {
            copyText(messages[messageCount].caption, sizeof messages[0].caption, caption);
            copyText(messages[messageCount].text, sizeof messages[0].text, text);
            ++messageCount;
        }
        return;
    }
    if (QApplication::instance() == nullptr) return;
    syncAllForms();
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(caption ? caption : ""),
                    QString::fromLatin1(text ? text : ""), QMessageBox::Ok);
    box.exec();
}

void setMessageRecorder(bool on) { recording = on; }
int recordedMessageCount() { return messageCount; }
const char* recordedMessageCaption(int i) { return (i >= 0 && i < messageCount) ? messages[i].caption : ""; }
const char* recordedMessageText(int i) { return (i >= 0 && i < messageCount) ? messages[i].text : ""; }
void clearRecordedMessages() { messageCount = 0; }

}  // namespace platform
