#include "HostPath.h"

QString hostPath(const QString& path)
{
#ifdef _WIN32
    // Wine maps drive Z: to the Unix root, and the tests' scratch folders live
    // there (see main.cpp), so the rest of the path is the Unix one.
    if (path.size() > 2 && path.at(1) == u':' && path.at(0).toUpper() == u'Z') {
        QString unixPath = path.mid(2);
        return unixPath.replace(u'\\', u'/');
    }
#endif
    return path;
}
