#pragma once

#include <QString>
#include <utility>

// A position in a QString: int on Qt 5, qsizetype on Qt 6.
using TextIndex = decltype(std::declval<QString>().size());
