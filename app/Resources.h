#pragma once

// Makes the style sheets and icons compiled into the window's library available
// (a static library's resources are not registered on their own).
void loadResources();
