#pragma once

#include <QIcon>

// The program's icon (resource 128) at the sizes a desktop asks for.
QIcon drawMainIcon();
