#pragma once

#include <QString>

class QWidget;

// Types text into widget as key presses carrying the text, one character at a time:
// QTest::keyClicks cannot send letters such as "č".
void TypeText(QWidget *widget, const QString &text);
