#pragma once

#include <QString>
#include <QStringList>

// A program loads only libraries of its own bitness, 32 or 64.
constexpr int programBits = int(sizeof(void*)) * 8;

// Why a library of the other bitness cannot be loaded, in words a practice
// understands: the library's bitness, and the program and folder of the download that load it.
QString otherBitnessReason(int libraryBits);

// The bitness a Windows image is built for, from the Machine field of its file
// header; 0 when the file cannot be read or is no 32- or 64-bit x86 image.
int imageBits(const QString& path);

// The first of `folders` (each ending in a separator; empty ones skipped) that
// holds a library `name` of the other bitness than the program's: its path,
// or empty where none does.
QString otherBitnessLibraryIn(const QStringList& folders, const QString& name);
