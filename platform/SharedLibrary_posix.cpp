/*
 * Loads libraries through dlopen and reports a failure as a LibraryLoadError, whose reason is
 * dlerror's text decoded from the locale's character set. Both loaders go through openLibrary()
 * and differ in the name they pass to it.
 */
#include "SharedLibrary.h"

#include "LocaleText.h"

#include <dlfcn.h>

namespace {
void* openLibrary(const QString& file)
{
    // Clears any older error, so that the reason read below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols from libraries loaded later.
    void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw LibraryLoadError{file, reason ? fromLocaleCharset(reason) : QStringLiteral("unknown reason")};
    }
    return handle;
}
} // namespace

SharedLibrary SharedLibrary::loadFile(const QString& path)
{
    // A name with a slash makes dlopen take exactly that file; the library's own
    // RUNPATH ($ORIGIN) finds its neighbours.
    return SharedLibrary(openLibrary(path.contains(u'/') ? path : QStringLiteral("./") + path), path);
}

SharedLibrary SharedLibrary::loadByName(const QString& name)
{
    return SharedLibrary(openLibrary(name), name);
}

void* SharedLibrary::symbol(const char* name) const
{
    return dlsym(m_handle, name);
}

const ClientLibraryNames& clientLibraryNames()
{
    static const ClientLibraryNames names{QStringLiteral("libfbembed.so"), QStringLiteral("libfbclient.so"),
                                          {QStringLiteral("libfbclient.so.2"), QStringLiteral("libfbembed.so")}};
    return names;
}
