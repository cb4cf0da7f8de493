#pragma once
// The external command as the settings keep it: the program's path and its window mode, in
// the "Options" section.

#include <QString>

struct ExternalCommandSetting {
    QString command;
    int run = 0;  // 0 a normal window, 1 minimized, -1 neither chosen
};

// The stored setting; empty without the application object.
ExternalCommandSetting readExternalCommandSetting();
void writeExternalCommandSetting(const ExternalCommandSetting& setting);
