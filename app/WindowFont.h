#pragma once

#include <QFont>

// The window's face: Tahoma 8 pt, which is 11 pixels at 96 DPI; Qt scales it
// with the screen.
QFont windowFont();

// Where the desktop has no Tahoma, registers a free face with Tahoma's metrics
// when one is installed (Wine's), so the window looks as designed; else the
// desktop substitutes a face of its own. Needs the application object.
void provideWindowFace();
