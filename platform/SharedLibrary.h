#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// A loaded shared library. Libraries are never unloaded: the Firebird client
// keeps threads and exit handlers of its own that must outlive our use of it.
// Any thread may load one or look up its symbols.
class SharedLibrary {
public:
    // That exact file; its own folder is searched for the libraries it needs.
    static SharedLibrary loadFile(const QString& path);
    // The platform's usual library search (on Windows without the current folder).
    static SharedLibrary loadByName(const QString& name);

    void* symbol(const char* name) const;
    const QString& name() const { return m_name; }

private:
    SharedLibrary(void* handle, QString name) : m_handle(handle), m_name(std::move(name)) {}

    void* m_handle;
    QString m_name;
};

// Thrown by the loaders; carries the system's reason.
struct LibraryLoadError {
    QString file;
    QString reason;
};

// The Firebird client library names this platform knows.
struct ClientLibraryNames {
    QString embeddedFile;      // looked for in the program folder first
    QString clientFile;        // then this one
    QStringList searchByName;  // tried in order when no file was chosen
};
const ClientLibraryNames& clientLibraryNames();
