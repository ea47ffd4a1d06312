set(SHELL_SOURCES shell/WindowDesign.cpp shell/Settings.cpp shell/Commands.cpp
  shell/Messages.cpp shell/About.cpp shell/SettingsLocation.cpp shell/PlayerRecords.cpp)
