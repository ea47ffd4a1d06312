#pragma once
// Message boxes: the front end shows them (FrontEnd::warningBox); the
// headless one records them instead (headless/Recorders.h).
namespace platform {

void showWarningBox(const char* caption, const char* text);

}  // namespace platform
