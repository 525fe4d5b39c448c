#include "Resources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTallowmarkResources()
{
    Q_INIT_RESOURCE(tallowmark26);
}

void loadResources()
{
    static const bool loaded = (initTallowmarkResources(), true);
    (void)loaded;
}
