#pragma once
// The few conversions between the component vocabulary and Qt that every widget needs.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/ui/Controls.h"

#pragma GCC visibility push(default)

QColor toQColor(TColor color);
// The font as Qt draws it: pixel height, weight, and the family by its installed equivalent.
QFont toQFont(const TFont& font);
inline QString toQString(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string toStdString(const QString& text) { return text.toStdString(); }

#pragma GCC visibility pop
