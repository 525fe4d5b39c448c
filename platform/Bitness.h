#pragma once

#include <QString>

// A program loads only libraries of its own bitness, 32 or 64.
constexpr int programBits = int(sizeof(void*)) * 8;

// Why a library of the other bitness cannot be loaded, in words a practice
// understands: the library's bitness, and the program and folder of the download that load it.
QString otherBitnessReason(int libraryBits);
