#pragma once

#include <QString>

// The standard error box's text: the message, with a full stop added when its
// last character's code is above that of ".", so "...!" and "...)" stay as
// they are while "...failed" becomes "...failed.".
QString errorBoxText(const QString& message);
