#pragma once
// For writers of controls: the few conversions between the component vocabulary and Qt that
// every widget needs, so that a control of a component library paints its colours, fonts and
// texts exactly as platform/ui's own controls do.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#pragma GCC visibility push(default)

QColor toQColor(TColor color);
// The font as Qt draws it: pixel height, weight, and the family by its installed equivalent.
QFont toQFont(const TFont& font);
inline QString toQString(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string toStdString(const QString& text) { return text.toStdString(); }

#pragma GCC visibility pop
