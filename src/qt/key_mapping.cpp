/*
 * Translates between Qt keys and the key codes the core works with. key_code_of() covers letters,
 * digits, function keys and a list of single keys, while qt_key_of() goes back for navigation keys
 * alone, so the two are not full inverses. Both return 0 for a key they do not map, and callers
 * must treat that as no key.
 */
#include "key_mapping.h"

#include <QKeyEvent>

#include "platform/key_codes.h"

namespace velmora::qt {

int key_code_of(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // Qt numbers letters, digits and F keys in unbroken runs, so an offset is enough; Key_C gives
    // 'A' + 2 = 'C', with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad digits get codes of their own: 5 on the main row gives '5', on the keypad
        // kNumpad0 + 5.
        return keypad ? keys::kNumpad0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return keys::kF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return keys::kReturn;
        case Qt::Key_Shift:
            return keys::kShift;
        case Qt::Key_Control:
            return keys::kControl;
        case Qt::Key_Escape:
            return keys::kEscape;
        case Qt::Key_Space:
            return keys::kSpace;
        case Qt::Key_PageUp:
            return keys::kPageUp;
        case Qt::Key_PageDown:
            return keys::kPageDown;
        case Qt::Key_End:
            return keys::kEnd;
        case Qt::Key_Home:
            return keys::kHome;
        case Qt::Key_Left:
            return keys::kLeft;
        case Qt::Key_Up:
            return keys::kUp;
        case Qt::Key_Right:
            return keys::kRight;
        case Qt::Key_Down:
            return keys::kDown;
        case Qt::Key_Plus:
            // Off the keypad, plus shares its code with the equals key below.
            return keypad ? keys::kNumpadAdd : keys::kPlusEquals;
        case Qt::Key_Equal:
            return keys::kPlusEquals;
        case Qt::Key_Minus:
            return keypad ? keys::kNumpadSubtract : keys::kMinus;
        default:
            return 0;
    }
}

int qt_key_of(int key_code) {
    switch (key_code) {
        case keys::kLeft:
            return Qt::Key_Left;
        case keys::kRight:
            return Qt::Key_Right;
        case keys::kUp:
            return Qt::Key_Up;
        case keys::kDown:
            return Qt::Key_Down;
        case keys::kPageUp:
            return Qt::Key_PageUp;
        case keys::kPageDown:
            return Qt::Key_PageDown;
        case keys::kHome:
            return Qt::Key_Home;
        case keys::kEnd:
            return Qt::Key_End;
        // Return and keypad Enter both became kReturn, so the way back yields Key_Return for
        // either.
        case keys::kReturn:
            return Qt::Key_Return;
        default:
            return 0;
    }
}

}  // namespace velmora::qt
