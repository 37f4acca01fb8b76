#pragma once

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "platform/ui/PushButton.h"

// Presses `key` in `window` as the user does, and says whether a push button took it. The
// default button answers Return with a short visible press: it goes down at once and clicks as
// the press ends, so this waits for that click, not for a fixed time. A key that no button takes
// leaves every button up, which shows at once.
inline bool pressKey(QWidget& window, Qt::Key key) {
    QTest::keyClick(&window, key);
    for (platform::ui::PushButton* button : window.findChildren<platform::ui::PushButton*>()) {
        if (!button->isDown()) continue;
        QSignalSpy clicked(button, &QPushButton::clicked);
        return clicked.wait(5000);
    }
    return false;
}
