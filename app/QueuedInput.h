#pragma once

// Mouse and key input that reached the program while a handler held the
// window (a second click on a button that has meanwhile changed its meaning)
// is dropped: the queue is run with every such event eaten. Other events
// (painting, the window system's own) are handled as usual. GUI thread only.
void dropQueuedInput();
