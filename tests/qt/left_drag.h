#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

namespace velmora::testing {

// A left-button drag in `widget` as a person makes it: press at `from`, one movement to `to`
// with the button held, release there.
inline void left_drag(QWidget& widget, QPoint from, QPoint to) {
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace velmora::testing
