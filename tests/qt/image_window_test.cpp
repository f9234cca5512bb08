/*
 * Sends mouse and wheel input to the image widget and collects what the pointer handler receives
 * as kind, x, y and flags. The widget is twice the size of its image, so each expected position is
 * half the one sent. The collected list is then compared in order with a fixed one, which covers
 * button and modifier flags, rounding, and wheel deltas packed into the flags.
 */
#include <QWheelEvent>
#include <QtTest>

#include <opencv2/core.hpp>

#include "image_window_widget.h"

using velmora::qt::QtImageWindow;

// The image window turns pointer input into OpenCV-style events in image pixels.
class ImageWindowTest : public QObject {
    Q_OBJECT
  private:
    struct Event {
        int kind, x, y, flags;
        bool operator==(const Event&) const = default;
    };

  private slots:
    void pointer_input_becomes_events_in_image_pixels() {
        QtImageWindow window(nullptr);
        window.create("view", 100, 50);
        window.show(cv::Mat(50, 100, CV_8UC3, cv::Scalar(0, 128, 255)));
        QWidget& widget = window.widget();
        widget.resize(200, 100);  // twice the image: window pixels map to half
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        std::vector<Event> events;
        // Set once the window is exposed, so nothing that arrived while it was being shown enters
        // the list.
        window.set_pointer_handler([&](int kind, int x, int y, int flags) {
            events.push_back({kind, x, y, flags});
        });

        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        // Odd positions round down: 51,41 halves to 25.5,20.5 and is reported as 25,20. The
        // release carries the Shift flag but not the button that went up.
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(51, 41));
        QTest::mousePress(&widget, Qt::RightButton, Qt::ControlModifier, QPoint(199, 99));
        QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, QPoint(199, 99));
        QTest::mousePress(&widget, Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
        // Built by hand because QTest::mouseMove takes neither held buttons nor modifiers. No
        // button changes during a move, so Left is given as the held one, and the expected flags
        // are 1 | 16 = 17.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), widget.mapToGlobal(QPointF(20, 30)),
                         Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&widget, &move);
        // Sent alone, since QTest::mouseDClick would add presses and releases to the list.
        QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(80, 60),
                                 widget.mapToGlobal(QPointF(80, 60)), Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &double_click);
        // Two vertical turns and a purely horizontal one. The horizontal turn must produce no
        // event, so ten inputs lead to nine expected entries.
        for (const QPoint delta : {QPoint(0, -120), QPoint(0, 240), QPoint(120, 0)}) {
            QWheelEvent wheel(QPointF(100, 50), widget.mapToGlobal(QPointF(100, 50)), QPoint(),
                              delta, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&widget, &wheel);
        }

        // A wheel delta sits above the low 16 bits, which stay free for the flags: 240 * 65536 | 8
        // is 15728648.
        const int left = 1, right = 2, ctrl = 8, shift = 16;
        const std::vector<Event> expected = {
            {1, 25, 20, left},
            {4, 25, 20, shift},
            {2, 99, 49, right | ctrl},
            {5, 99, 49, 0},
            {3, 5, 5, 4},
            {0, 10, 15, left | shift},
            {7, 40, 30, left},
            {10, 50, 25, static_cast<int>(-120 * 65536) | ctrl},
            {10, 50, 25, 240 * 65536 | ctrl},
        };
        // Stops the test on a different count, so the loop below cannot index past the end of
        // events.
        QCOMPARE(events.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QVERIFY2(events[i] == expected[i],
                     qPrintable(QString("event %1: kind %2 at %3,%4 flags %5")
                                    .arg(i)
                                    .arg(events[i].kind)
                                    .arg(events[i].x)
                                    .arg(events[i].y)
                                    .arg(events[i].flags)));
        }
        // What cv::getMouseWheelDelta reads from the flags.
        QCOMPARE(events[7].flags >> 16, -120);
    }
};

QTEST_MAIN(ImageWindowTest)
#include "image_window_test.moc"
