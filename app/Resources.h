#pragma once

class QIcon;

// Makes the style sheets and icons compiled into the window's library available
// (a static library's resources are not registered on their own).
void loadResources();

// The program icon in the sizes a caption and a taskbar button use, up to 150 %
// (16 to 48 pixels). The 256-pixel image stays in the executable's icon and the
// desktop's icon theme: decoding it took a tenth of the start-up's work.
QIcon programIcon();
