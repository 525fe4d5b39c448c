#pragma once

class QWidget;

// Gives a top-level window the small caption of a tool window while keeping its
// own taskbar button. Only Windows draws such a caption; elsewhere the window
// keeps the desktop's normal one.
void useToolWindowCaption(QWidget& window);
