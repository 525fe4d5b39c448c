#pragma once

// Makes the style sheets and icons compiled into the core library available.
void loadResources();
